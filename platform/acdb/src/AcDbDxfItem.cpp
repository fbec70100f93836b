/*
 * Holds typed DXF items and converts them to and from resbufs. The group code gives the value
 * type, and that type decides which field of an item is converted and compared. Text and binary
 * data are copied in both directions, so items and resbufs do not share buffers. The chain
 * functions convert a whole list or nothing. AcDbDxfTextSpares keeps the string buffers of cleared
 * items for the next ones.
 */
#include "AcDbDxfItem.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

using AcDbDxf::ValueType;

}  // namespace

void AcDbDxfTextSpares::clear(AcDbDxfItemList& items) {
    constexpr std::size_t kKept = 64;
    for (AcDbDxfItem& item : items) {
        if (m_strings.size() >= kKept) break;
        // Only strings that have grown beyond the built-in capacity of an empty one are worth
        // keeping, and at most 64 are held.
        if (item.text.capacity() > std::wstring().capacity()) m_strings.push_back(std::move(item.text));
    }
    items.clear();
}

AcDbDxfItem& AcDbDxfTextSpares::appendText(AcDbDxfItemList& items, int code, std::wstring_view text) {
    AcDbDxfItem& item = items.emplace_back();
    item.code = code;
    if (!m_strings.empty()) {
        item.text = std::move(m_strings.back());
        m_strings.pop_back();
    }
    // assign copies into the spare's existing buffer, so text that fits its capacity needs no
    // allocation. It also replaces whatever the spare still held.
    item.text.assign(text);
    return item;
}

// The factories fill one field without checking it against the code. If type() for the code
// selects another field, conversion and comparison ignore the value given here.
AcDbDxfItem AcDbDxfItem::ofText(int code, std::wstring value) {
    AcDbDxfItem item;
    item.code = code;
    item.text = std::move(value);
    return item;
}

AcDbDxfItem AcDbDxfItem::ofReal(int code, double value) {
    AcDbDxfItem item;
    item.code = code;
    item.point[0] = value;
    return item;
}

AcDbDxfItem AcDbDxfItem::ofPoint(int code, double x, double y, double z) {
    AcDbDxfItem item;
    item.code = code;
    item.point[0] = x;
    item.point[1] = y;
    item.point[2] = z;
    return item;
}

AcDbDxfItem AcDbDxfItem::ofInt(int code, Adesk::Int64 value) {
    AcDbDxfItem item;
    item.code = code;
    item.integer = value;
    return item;
}

AcDbDxfItem AcDbDxfItem::ofBytes(int code, std::vector<unsigned char> value) {
    AcDbDxfItem item;
    item.code = code;
    item.bytes = std::move(value);
    return item;
}

AcDbDxfItem AcDbDxfItem::ofId(int code, AcDbObjectId value) {
    AcDbDxfItem item;
    item.code = code;
    item.id = value;
    return item;
}

// Returns a new resbuf that the caller must release with acutRelRb, or null when memory runs out.
resbuf* AcDbDxfItem::toResbuf() const {
    resbuf* rb = acutNewRb(code);
    if (rb == nullptr) return nullptr;
    switch (type()) {
    case ValueType::kText:
    case ValueType::kHandle: {
        auto* copy = static_cast<ACHAR*>(std::malloc((text.size() + 1) * sizeof(ACHAR)));
        if (copy == nullptr) {
            // Releases the half-built resbuf, so nothing is left behind on failure.
            acutRelRb(rb);
            return nullptr;
        }
        std::wmemcpy(copy, text.c_str(), text.size() + 1);
        rb->resval.rstring = copy;
        break;
    }
    case ValueType::kReal:
        rb->resval.rreal = point[0];
        break;
    case ValueType::kPoint2d:
    case ValueType::kPoint3d:
        rb->resval.rpoint[0] = point[0];
        rb->resval.rpoint[1] = point[1];
        rb->resval.rpoint[2] = point[2];
        break;
    case ValueType::kInt16:
    case ValueType::kBool:
        // Only the low 16 bits survive: 70000 becomes 4464.
        rb->resval.rint = static_cast<short>(integer);
        break;
    case ValueType::kInt32:
        rb->resval.rlong = static_cast<Adesk::Int32>(integer);
        break;
    case ValueType::kInt64:
        rb->resval.mnInt64 = integer;
        break;
    case ValueType::kBinary: {
        // clen is a short, so longer data are cut: of 40000 bytes the first 32767 are kept.
        const short n = static_cast<short>(bytes.size() > 32767 ? 32767 : bytes.size());
        rb->resval.rbinary.clen = n;
        if (n > 0) {
            rb->resval.rbinary.buf = static_cast<char*>(std::malloc(static_cast<std::size_t>(n)));
            if (rb->resval.rbinary.buf == nullptr) {
                acutRelRb(rb);
                return nullptr;
            }
            std::memcpy(rb->resval.rbinary.buf, bytes.data(), static_cast<std::size_t>(n));
        }
        break;
    }
    case ValueType::kObjectId: {
        ads_name name;
        acdbGetAdsName(name, id);
        rb->resval.rlname[0] = name[0];
        rb->resval.rlname[1] = name[1];
        break;
    }
    case ValueType::kNone:
    case ValueType::kUnknown:
        break;
    }
    return rb;
}

bool AcDbDxfItem::fromResbuf(const resbuf& rb, AcDbDxfItem& item) {
    // Resetting first clears values from earlier use. When the type is unknown, the item is left
    // with only its code.
    item = AcDbDxfItem();
    item.code = rb.restype;
    switch (item.type()) {
    case ValueType::kText:
    case ValueType::kHandle:
        item.text = rb.resval.rstring != nullptr ? rb.resval.rstring : L"";
        return true;
    case ValueType::kReal:
        item.point[0] = rb.resval.rreal;
        return true;
    case ValueType::kPoint2d:
        // Z is not taken from the resbuf for a 2D point and keeps its default.
        item.point[0] = rb.resval.rpoint[0];
        item.point[1] = rb.resval.rpoint[1];
        return true;
    case ValueType::kPoint3d:
        item.point[0] = rb.resval.rpoint[0];
        item.point[1] = rb.resval.rpoint[1];
        item.point[2] = rb.resval.rpoint[2];
        return true;
    case ValueType::kInt16:
    case ValueType::kBool:
        item.integer = rb.resval.rint;
        return true;
    case ValueType::kInt32:
        item.integer = rb.resval.rlong;
        return true;
    case ValueType::kInt64:
        item.integer = rb.resval.mnInt64;
        return true;
    case ValueType::kBinary:
        if (rb.resval.rbinary.buf != nullptr && rb.resval.rbinary.clen > 0)
            item.bytes.assign(rb.resval.rbinary.buf, rb.resval.rbinary.buf + rb.resval.rbinary.clen);
        return true;
    case ValueType::kObjectId: {
        AcDbObjectId id;
        // A name that yields no id leaves the default id, and the conversion still succeeds.
        if (acdbGetObjectId(id, rb.resval.rlname) == Acad::eOk) item.id = id;
        return true;
    }
    case ValueType::kNone:
        return true;
    case ValueType::kUnknown:
        // This makes acdbResbufChainToItems give up the whole chain.
        return false;
    }
    return false;
}

bool AcDbDxfItem::operator==(const AcDbDxfItem& other) const {
    if (code != other.code) return false;
    switch (type()) {
    case ValueType::kText:
    case ValueType::kHandle:
        return text == other.text;
    case ValueType::kReal:
        return point[0] == other.point[0];
    case ValueType::kPoint2d:
    case ValueType::kPoint3d:
        // Z takes part for 2D points as well, and the comparison is exact, without a tolerance.
        return point[0] == other.point[0] && point[1] == other.point[1] && point[2] == other.point[2];
    case ValueType::kInt16:
    case ValueType::kBool:
    case ValueType::kInt32:
    case ValueType::kInt64:
        return integer == other.integer;
    case ValueType::kBinary:
        return bytes == other.bytes;
    case ValueType::kObjectId:
        return id == other.id;
    case ValueType::kNone:
    case ValueType::kUnknown:
        // These types carry no value, so equal codes are enough.
        return true;
    }
    return false;
}

// The caller owns the chain. Null means either an empty list or a failed allocation, so check
// items.empty() to tell them apart.
resbuf* acdbItemsToResbufChain(const AcDbDxfItemList& items) {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (const AcDbDxfItem& item : items) {
        resbuf* node = item.toResbuf();
        if (node == nullptr) {
            // Frees the nodes linked so far; a partial chain is not returned.
            acutRelRb(head);
            return nullptr;
        }
        (head == nullptr ? head : tail->rbnext) = node;
        tail = node;
    }
    return head;
}

// A null chain is valid and gives an empty list.
bool acdbResbufChainToItems(const resbuf* chain, AcDbDxfItemList& items) {
    AcDbDxfItemList result;
    for (; chain != nullptr; chain = chain->rbnext) {
        AcDbDxfItem item;
        if (!AcDbDxfItem::fromResbuf(*chain, item)) return false;
        result.push_back(std::move(item));
    }
    // items is replaced only here, after every node was converted; on failure the caller's list is
    // unchanged.
    items = std::move(result);
    return true;
}
