// The memory DWG filer and the item DXF filer: every item type, failures, and objects filed
// through them.
#include <cstdlib>

#include "fixtures.h"

namespace {

// Each value goes through one filer and comes back through a second that holds only its bytes. The
// reads further down must follow the order of the writes, because a read of another type than the
// next item fails.
TEST_F(DbTest, DwgFilerRoundTripsEveryItemType) {
    const AcDbObjectId id = addEntity();
    AcDbDwgMemoryFiler out(AcDb::kCopyFiler, db.get());
    const char bytes[3] = {1, 2, 3};
    ads_binary chunk{3, const_cast<char*>(bytes)};
    int marker = 0;
    out.writeInt8(-8);
    // The unsigned values lie above the range of the signed type of the same width: 200 is over
    // 127, 60000 over 32767 and 4000000000 over 2147483647. A sign lost or added on the way would
    // show.
    out.writeUInt8(200);
    out.writeInt16(-16);
    out.writeUInt16(60000);
    out.writeInt32(-32);
    out.writeUInt32(4000000000u);
    out.writeInt64(-64);
    out.writeUInt64(0xFFFFFFFFFFFFull);
    out.writeBoolean(true);
    out.writeDouble(0.1);
    out.writePoint2d(AcGePoint2d(1, 2));
    out.writePoint3d(AcGePoint3d(1, 2, 3));
    out.writeVector2d(AcGeVector2d(4, 5));
    out.writeVector3d(AcGeVector3d(4, 5, 6));
    out.writeScale3d(AcGeScale3d(2, 3, 4));
    // The text mixes characters of different UTF-8 length: u umlaut and sharp s take two bytes
    // each, the euro sign three.
    out.writeString(L"Gr\u00fc\u00dfe \u20ac");
    out.writeBytes(bytes, 3);
    out.writeBChunk(chunk);
    out.writeAcDbHandle(AcDbHandle(0x2A));
    out.writeSoftPointerId(id);
    out.writeHardPointerId(id);
    // A null id still counts as an item, so it is among the 24. Only the hard ownership id is left
    // for the owned list, while the hard pointer and the hard ownership id make the two hard
    // references.
    out.writeSoftOwnershipId(AcDbObjectId());
    out.writeHardOwnershipId(id);
    out.writeAddress(&marker);
    ASSERT_EQ(out.filerStatus(), Acad::eOk);
    EXPECT_EQ(out.itemCount(), 24);
    EXPECT_EQ(out.ownedIds().length(), 1) << "the null soft ownership id is not listed";
    EXPECT_EQ(out.hardReferences().length(), 2);

    AcDbDwgMemoryFiler in(AcDb::kCopyFiler, db.get());
    // No rewind is needed here: after the bytes are set, reading begins at the first item.
    in.setBytes(out.bytes());
    Adesk::Int8 i8 = 0; Adesk::UInt8 u8 = 0; Adesk::Int16 i16 = 0; Adesk::UInt16 u16 = 0;
    Adesk::Int32 i32 = 0; Adesk::UInt32 u32 = 0; Adesk::Int64 i64 = 0; Adesk::UInt64 u64 = 0;
    bool b = false; double d = 0; AcGePoint2d p2; AcGePoint3d p3; AcGeVector2d v2; AcGeVector3d v3;
    AcGeScale3d s3; std::wstring text; char raw[3] = {}; ads_binary readChunk{0, nullptr};
    AcDbHandle h; AcDbSoftPointerId sp; AcDbHardPointerId hp; AcDbSoftOwnershipId so;
    AcDbHardOwnershipId ho; void* address = nullptr;
    in.readInt8(&i8); in.readUInt8(&u8); in.readInt16(&i16); in.readUInt16(&u16);
    in.readInt32(&i32); in.readUInt32(&u32); in.readInt64(&i64); in.readUInt64(&u64);
    in.readBoolean(&b); in.readDouble(&d); in.readPoint2d(&p2); in.readPoint3d(&p3);
    in.readVector2d(&v2); in.readVector3d(&v3); in.readScale3d(&s3); in.readString(text);
    in.readBytes(raw, 3); in.readBChunk(&readChunk); in.readAcDbHandle(&h);
    in.readSoftPointerId(&sp); in.readHardPointerId(&hp); in.readSoftOwnershipId(&so);
    in.readHardOwnershipId(&ho); in.readAddress(&address);
    ASSERT_EQ(in.filerStatus(), Acad::eOk);
    EXPECT_EQ(i8, -8); EXPECT_EQ(u8, 200); EXPECT_EQ(i16, -16); EXPECT_EQ(u16, 60000);
    EXPECT_EQ(i32, -32); EXPECT_EQ(u32, 4000000000u); EXPECT_EQ(i64, -64);
    // 0.1 has no exact binary form, so comparing for equality passes only if the double comes back
    // bit for bit, not by way of rounded text.
    EXPECT_EQ(u64, 0xFFFFFFFFFFFFull); EXPECT_TRUE(b); EXPECT_EQ(d, 0.1);
    EXPECT_EQ(p2.x, 1); EXPECT_EQ(p2.y, 2); EXPECT_EQ(p3.z, 3); EXPECT_EQ(v2.y, 5); EXPECT_EQ(v3.z, 6);
    EXPECT_EQ(s3.sz, 4); EXPECT_EQ(text, L"Gr\u00fc\u00dfe \u20ac");
    EXPECT_EQ(raw[2], 3); ASSERT_EQ(readChunk.clen, 3); EXPECT_EQ(readChunk.buf[1], 2);
    // The chunk went in with a null buffer and came back with one allocated by the filer. It
    // belongs to the caller, who releases it with free.
    std::free(readChunk.buf);
    EXPECT_EQ(h.value(), 0x2Au);
    EXPECT_EQ(sp, id); EXPECT_EQ(hp, id); EXPECT_TRUE(so.isNull()); EXPECT_EQ(ho, id);
    EXPECT_EQ(address, &marker);
    // Reading past the last item reports the end of the data, a different status from the one for
    // a wrong type.
    EXPECT_EQ(in.readInt16(&i16), Acad::eEndOfFile) << "nothing left";
}

// The same object is filed twice, once into a copy filer and once into an id filer, so that the
// copy filer's results serve as the reference for the id filer's.
TEST_F(DbTest, IdFilerListsTheIdsOfAnObjectWithoutItsBytes) {
    const AcDbObjectId id = addEntity();
    AcDbObject* obj = nullptr;
    // Write access is needed because the extension dictionary is created on the open object. That
    // dictionary gives the object something to own, and so an id for the filer to list.
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(obj->createExtensionDictionary(), Acad::eOk);
    AcDbDwgMemoryFiler copy(AcDb::kCopyFiler, db.get());
    AcDbDwgMemoryFiler ids(AcDb::kIdFiler, db.get());
    ASSERT_EQ(obj->dwgOut(&copy), Acad::eOk);
    ASSERT_EQ(obj->dwgOut(&ids), Acad::eOk);
    const AcDbObjectId xdict = obj->extensionDictionary();
    obj->close();
    EXPECT_TRUE(ids.bytes().empty());
    EXPECT_EQ(ids.tell(), copy.tell()) << "the position counts what was written";
    ASSERT_EQ(ids.ownedIds().length(), 1);
    EXPECT_EQ(ids.ownedIds()[0], xdict);
    EXPECT_EQ(ids.hardReferences().length(), copy.hardReferences().length());
}

TEST(DwgMemoryFiler, WrongTypeFailsAndStaysFailed) {
    AcDbDwgMemoryFiler f;
    f.writeInt32(5);
    f.writeDouble(1.0);
    f.rewind();
    Adesk::Int16 small = 99;
    // The next item is a 32-bit integer, so a 16-bit read is refused. The start value 99 differs
    // from the stored 5, which shows that nothing was written to the output.
    EXPECT_EQ(f.readInt16(&small), Acad::eFilerError);
    EXPECT_EQ(small, 99) << "output untouched";
    Adesk::Int32 big = 0;
    EXPECT_EQ(f.readInt32(&big), Acad::eFilerError) << "a failed filer reads nothing more";
    EXPECT_EQ(big, 0);
    // Clearing the status is enough to go on. The refused read did not move the position, so the
    // next read still finds the 5 and not the double after it.
    f.resetFilerStatus();
    EXPECT_EQ(f.readInt32(&big), Acad::eOk);
    EXPECT_EQ(big, 5);
}

// Items are counted from zero, and the failure stays once it has happened. With failAt 1 the first
// write succeeds, the second fails as chosen, and the third fails too because the filer already
// has an error.
TEST(DwgMemoryFiler, FailsAtTheChosenItem) {
    for (int failAt = 0; failAt < 3; ++failAt) {
        SCOPED_TRACE(failAt);
        AcDbDwgMemoryFiler f;
        f.failAtItem(failAt, Acad::eOutOfMemory);
        Acad::ErrorStatus results[3] = {f.writeInt32(1), f.writeInt32(2), f.writeInt32(3)};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(results[i], i < failAt ? Acad::eOk : Acad::eOutOfMemory);
        EXPECT_EQ(f.filerStatus(), Acad::eOutOfMemory);
    }
}

// A round trip would still pass if writer and reader changed together, so the bytes themselves are
// compared. The two characters of the string make three bytes of text, since e acute is 0xC3 0xA9
// in UTF-8.
TEST(DwgMemoryFiler, ByteFormatIsStable) {
    AcDbDwgMemoryFiler f;
    f.writeInt16(2);
    f.writeString(L"A\u00e9");
    const std::vector<std::uint8_t> expected = {3, 2, 0, 16, 3, 0, 0, 0, 'A', 0xC3, 0xA9};
    EXPECT_EQ(f.bytes(), expected);
}

TEST_F(DbTest, DxfItemFilerRoundTripsEveryWrite) {
    const AcDbObjectId id = addEntity();
    AcDbDxfItemFiler f(AcDb::kFileFiler, db.get());
    const char bytes[2] = {7, 8};
    f.writeString(AcDb::kDxfSubclass, L"Marker");
    f.writeInt8(static_cast<AcDb::DxfCode>(280), 3);
    f.writeInt16(AcDb::kDxfInt16, -2);
    f.writeInt32(AcDb::kDxfInt32, 70000);
    f.writeInt64(static_cast<AcDb::DxfCode>(160), 1LL << 40);
    f.writeBoolean(static_cast<AcDb::DxfCode>(290), true);
    f.writeDouble(static_cast<AcDb::DxfCode>(40), 0.5);
    f.writePoint3d(static_cast<AcDb::DxfCode>(10), AcGePoint3d(1, 2, 3));
    f.writeVector3d(static_cast<AcDb::DxfCode>(210), AcGeVector3d(0, 0, 1));
    f.writeObjectId(AcDb::kDxfHardPointerId, id);
    f.writeAcDbHandle(AcDb::kDxfHandle, AcDbHandle(0xBEEF));
    f.writeBChunk(static_cast<AcDb::DxfCode>(310), ads_binary{2, const_cast<char*>(bytes)});
    ASSERT_EQ(f.items().size(), 12u);
    // Index 10 is the eleventh write, the handle. The filer keeps it as hexadecimal text in
    // capitals with no prefix.
    EXPECT_EQ(f.items()[10].text, L"BEEF");

    f.rewindFiler();
    // A match consumes the subclass marker. That is why group 100 has no case in the switch below,
    // and why 12 items written leave 11 codes read.
    EXPECT_TRUE(f.atSubclassData(L"Marker"));
    resbuf rb;
    std::vector<int> codes;
    while (f.readItem(&rb) == Acad::eOk) {
        codes.push_back(rb.restype);
        switch (rb.restype) {
        case 280: EXPECT_EQ(rb.resval.rint, 3); break;
        case 70: EXPECT_EQ(rb.resval.rint, -2); break;
        case 90: EXPECT_EQ(rb.resval.rlong, 70000); break;
        case 160: EXPECT_EQ(rb.resval.mnInt64, 1LL << 40); break;
        // A boolean has no field of its own in a result buffer; true arrives as the integer 1.
        case 290: EXPECT_EQ(rb.resval.rint, 1); break;
        case 40: EXPECT_EQ(rb.resval.rreal, 0.5); break;
        case 10: EXPECT_EQ(rb.resval.rpoint[2], 3); break;
        case 210: EXPECT_EQ(rb.resval.rpoint[2], 1); break;
        // An object id is delivered as an ads_name, so it has to be turned back into an id before
        // it can be compared.
        case 340: {
            AcDbObjectId back;
            acdbGetObjectId(back, rb.resval.rlname);
            EXPECT_EQ(back, id);
            break;
        }
        case 5: EXPECT_STREQ(rb.resval.rstring, L"BEEF"); break;
        case 310: EXPECT_EQ(rb.resval.rbinary.clen, 2); break;
        default: ADD_FAILURE() << "unexpected group " << rb.restype;
        }
    }
    EXPECT_EQ(codes.size(), 11u);
    // The loop ends on an end-of-file result, but that result is not kept as the filer's status.
    // Only real failures stick.
    EXPECT_EQ(f.filerStatus(), Acad::eOk) << "running out of items is no error";
    EXPECT_EQ(f.readItem(&rb), Acad::eEndOfFile);
}

TEST(DxfItemFiler, PushBackGivesTheSameItemAgain) {
    AcDbDxfItemFiler f;
    f.writeInt32(AcDb::kDxfInt32, 1);
    f.writeInt32(AcDb::kDxfInt32, 2);
    f.rewindFiler();
    resbuf rb;
    ASSERT_EQ(f.readItem(&rb), Acad::eOk);
    ASSERT_EQ(f.pushBackItem(), Acad::eOk);
    // The refused second push back does no harm: the item from the first one is still waiting, and
    // the next read returns the value 1.
    EXPECT_EQ(f.pushBackItem(), Acad::eInvalidInput) << "one item deep";
    ASSERT_EQ(f.readItem(&rb), Acad::eOk);
    EXPECT_EQ(rb.resval.rlong, 1);
    // The item now due is the second integer, not a subclass marker, so the answer is no.
    EXPECT_FALSE(f.atSubclassData(L"Nothing"));
}

TEST(DxfItemFiler, ObjectsEndAtTheNextGroupZero) {
    AcDbDxfItemFiler f;
    f.setItems({AcDbDxfItem::ofText(0, L"FIRST"), AcDbDxfItem::ofInt(70, 1), AcDbDxfItem::ofText(0, L"SECOND")});
    resbuf rb;
    ASSERT_EQ(f.readItem(&rb), Acad::eOk) << "the object's own group 0";
    ASSERT_EQ(f.readItem(&rb), Acad::eOk);
    // The group 0 of SECOND is due next and closes the first object. Reads stop there with end of
    // file although an item is left, which is why atEOF is still false.
    EXPECT_TRUE(f.atEndOfObject());
    EXPECT_EQ(f.readItem(&rb), Acad::eEndOfFile);
    EXPECT_FALSE(f.atEOF());
}

TEST(DxfItemFiler, SetErrorFormatsAndSticks) {
    AcDbDxfItemFiler f;
    EXPECT_EQ(f.setError(Acad::eInvalidDxfCode, L"\nError: expected group code %d", 90), Acad::eInvalidDxfCode);
    EXPECT_EQ(f.filerStatus(), Acad::eInvalidDxfCode);
    EXPECT_STREQ(f.errorMessage(), L"\nError: expected group code 90");
    // A write after an error hands back the stored status and adds no item.
    EXPECT_EQ(f.writeInt32(AcDb::kDxfInt32, 1), Acad::eInvalidDxfCode);
    EXPECT_TRUE(f.items().empty());
    EXPECT_EQ(f.precision(), 16);
}

TEST(DxfItemFiler, FailsAtTheChosenItem) {
    AcDbDxfItemFiler f;
    f.setItems({AcDbDxfItem::ofInt(90, 1), AcDbDxfItem::ofInt(90, 2)});
    // The index counts from zero and applies to reads as well, so the first read succeeds and the
    // second fails even though its item is there.
    f.failAtItem(1, Acad::eFilerError);
    resbuf rb;
    EXPECT_EQ(f.readItem(&rb), Acad::eOk);
    EXPECT_EQ(f.readItem(&rb), Acad::eFilerError);
    EXPECT_EQ(f.filerStatus(), Acad::eFilerError);
}

// A layer record through both filers: DWG gives every field back, DXF the DXF ones.
TEST_F(DbTest, LayerRecordRoundTripsThroughBothFilers) {
    AcDbLayerTableRecord src;
    src.setName(L"WALLS");
    AcCmColor red;
    red.setColorIndex(1);
    src.setColor(red);
    // DXF has no group of its own for an off layer; it negates the colour. Colour 1 with the layer
    // off is filed as -1, and the reader must recover both the index 1 and the off state.
    src.setIsOff(true);
    src.setIsLocked(true);
    src.setIsPlottable(false);
    src.setLinetypeObjectId(db->continuousLinetype());
    src.setDescription(L"outer walls");

    AcDbDwgMemoryFiler dwg(AcDb::kCopyFiler, db.get());
    ASSERT_EQ(src.dwgOutFields(&dwg), Acad::eOk);
    dwg.rewind();
    AcDbLayerTableRecord viaDwg;
    ASSERT_EQ(viaDwg.dwgInFields(&dwg), Acad::eOk);
    const ACHAR* name = nullptr;
    viaDwg.getName(name);
    EXPECT_STREQ(name, L"WALLS");
    EXPECT_EQ(viaDwg.color().colorIndex(), 1);
    EXPECT_TRUE(viaDwg.isOff());
    EXPECT_TRUE(viaDwg.isLocked());
    EXPECT_FALSE(viaDwg.isPlottable());
    EXPECT_EQ(viaDwg.linetypeObjectId(), db->continuousLinetype());
    ACHAR* description = viaDwg.description();
    EXPECT_STREQ(description, L"outer walls");
    // The description is a copy that the caller frees, whereas the name above is only a pointer to
    // look at and is not freed.
    std::free(description);

    AcDbDxfItemFiler dxf(AcDb::kFileFiler, db.get());
    ASSERT_EQ(src.dxfOut(&dxf), Acad::eOk);
    // dxfOut writes the whole object including its leading group 0, unlike the dwgOutFields call
    // above, which files just the fields.
    EXPECT_EQ(dxf.items().front().text, L"LAYER");
    dxf.rewindFiler();
    AcDbLayerTableRecord viaDxf;
    ASSERT_EQ(viaDxf.dxfIn(&dxf), Acad::eOk);
    viaDxf.getName(name);
    EXPECT_STREQ(name, L"WALLS");
    EXPECT_EQ(viaDxf.color().colorIndex(), 1);
    EXPECT_TRUE(viaDxf.isOff()) << "negative colour";
    EXPECT_TRUE(viaDxf.isLocked());
    EXPECT_FALSE(viaDxf.isPlottable());
    EXPECT_EQ(viaDxf.linetypeObjectId(), db->continuousLinetype());
    // The record must read all that it wrote. An item left over would mean that a group was
    // written and not understood.
    EXPECT_TRUE(dxf.atEOF());
}

TEST_F(DbTest, EntityAndXDataRoundTripThroughDxf) {
    const AcDbObjectId id = addEntity();
    TestEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenObject(ent, id, AcDb::kForWrite), Acad::eOk);
    ent->setColorIndex(3);
    ent->setLinetypeScale(2.0);
    resbuf* xd = acutBuildList(1001, L"ACAD", 1000, L"note", 1070, 4, 0);
    ent->setXData(xd);
    // The entity holds its own copy of the extended data, so the list can be released here and the
    // data still appears in the output below.
    acutRelRb(xd);
    AcDbDxfItemFiler f(AcDb::kFileFiler, db.get());
    ASSERT_EQ(ent->dxfOut(&f), Acad::eOk);
    ent->close();

    std::vector<int> codes;
    for (const AcDbDxfItem& item : f.items()) codes.push_back(item.code);
    // Type, handle and owner come first, then the common entity data, and extended data last.
    // Values left at their defaults, such as the linetype of group 6, are absent. TestEntity
    // overrides only the DWG methods, so its point is not listed either.
    const std::vector<int> expected = {0, 5, 330, 100, 8, 62, 48, 1001, 1000, 1070};
    EXPECT_EQ(codes, expected);

    f.rewindFiler();
    TestEntity copy;
    ASSERT_EQ(copy.dxfIn(&f), Acad::eOk);
    EXPECT_EQ(copy.colorIndex(), 3);
    EXPECT_EQ(copy.linetypeScale(), 2.0);
    EXPECT_EQ(copy.layerId(), db->clayer());
    resbuf* back = copy.xData(L"ACAD");
    ASSERT_NE(back, nullptr);
    // The first buffer in the returned list is the application name, group 1001, so the string is
    // in the one after it.
    EXPECT_STREQ(back->rbnext->resval.rstring, L"note");
    acutRelRb(back);
}

TEST_F(DbTest, DictionaryRoundTripsThroughDxfWithItsOrder) {
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForRead), Acad::eOk);
    nod->close();
    // B goes in before A, so a dictionary that sorted its keys on the way through DXF would give a
    // different order from the one expected below. The two ACAD keys were in the new drawing
    // already.
    addXrecord(L"B");
    addXrecord(L"A");
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForRead), Acad::eOk);
    AcDbDxfItemFiler f(AcDb::kFileFiler, db.get());
    ASSERT_EQ(nod->dxfOut(&f), Acad::eOk);
    nod->close();
    f.rewindFiler();
    AcDbDictionary copy;
    ASSERT_EQ(copy.dxfIn(&f), Acad::eOk);
    AcDbDictionaryIterator* it = copy.newIterator();
    std::vector<std::wstring> keys;
    for (; !it->done(); it->next()) keys.push_back(it->name());
    delete it;
    const std::vector<std::wstring> expected = {L"ACAD_GROUP", L"ACAD_MLINESTYLE", L"B", L"A"};
    EXPECT_EQ(keys, expected);
}

TEST_F(DbTest, CloneCopiesThroughTheCopyFiler) {
    const AcDbObjectId id = addEntity(AcGePoint3d(4, 5, 6));
    TestEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenObject(ent, id, AcDb::kForRead), Acad::eOk);
    auto* copy = TestEntity::cast(ent->clone());
    // The source is closed before the assertion, so a failed clone does not leave it open.
    ent->close();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->point(), AcGePoint3d(4, 5, 6));
    // The clone belongs to no database and has no owner, so the test has to delete it itself.
    EXPECT_TRUE(copy->objectId().isNull());
    EXPECT_TRUE(copy->ownerId().isNull());
    delete copy;
}

}  // namespace
