// Result-buffer chains: allocation, release, building and copying.
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "adsdef.h"
#include "dxfcodes.h"

namespace {

using AcDbDxf::ValueType;

// Tells which nodes hold a heap string. Handles are kept as text too, so they must be copied and
// freed in the same way.
bool ownsText(int restype) {
    const ValueType t = AcDbDxf::valueTypeOf(restype);
    return t == ValueType::kText || t == ValueType::kHandle;
}

// Uses malloc because acutRelRb releases with free. Null comes back for null input as well as for
// failed allocation, so callers have to look at the source to tell the two apart.
ACHAR* copyText(const ACHAR* text) {
    if (text == nullptr) return nullptr;
    const std::size_t n = std::wcslen(text) + 1;
    auto* copy = static_cast<ACHAR*>(std::malloc(n * sizeof(ACHAR)));
    if (copy != nullptr) std::wmemcpy(copy, text, n);
    return copy;
}

char* copyBytes(const char* bytes, short n) {
    if (bytes == nullptr || n <= 0) return nullptr;
    auto* copy = static_cast<char*>(std::malloc(static_cast<std::size_t>(n)));
    if (copy != nullptr) std::memcpy(copy, bytes, static_cast<std::size_t>(n));
    return copy;
}

// Copies the value of src into the fresh node dst (texts and bytes duplicated).
bool copyValue(const resbuf& src, resbuf& dst) {
    // Copies the whole union first, which settles plain values. Pointers to text and bytes are
    // then replaced, or both chains would free the same buffer.
    dst.resval = src.resval;
    switch (AcDbDxf::valueTypeOf(src.restype)) {
    case ValueType::kText:
    case ValueType::kHandle:
        dst.resval.rstring = copyText(src.resval.rstring);
        return src.resval.rstring == nullptr || dst.resval.rstring != nullptr;
    case ValueType::kBinary:
        dst.resval.rbinary.buf = copyBytes(src.resval.rbinary.buf, src.resval.rbinary.clen);
        // Keeps the length in step with the absent buffer.
        if (dst.resval.rbinary.buf == nullptr) dst.resval.rbinary.clen = 0;
        return true;
    default:
        return true;
    }
}

}  // namespace

// The zeroed memory gives a null link and null pointers, so a node can go to acutRelRb before its
// value has been set.
resbuf* acutNewRb(int restype) {
    auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
    if (rb == nullptr) return nullptr;
    rb->restype = static_cast<short>(restype);
    return rb;
}

int acutRelRb(resbuf* rb) {
    while (rb != nullptr) {
        // The link has to be read before the node is freed.
        resbuf* next = rb->rbnext;
        if (ownsText(rb->restype)) std::free(rb->resval.rstring);
        else if (AcDbDxf::valueTypeOf(rb->restype) == ValueType::kBinary) std::free(rb->resval.rbinary.buf);
        std::free(rb);
        rb = next;
    }
    return RTNORM;
}

resbuf* acutCopyRbChain(const resbuf* rb) {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (; rb != nullptr; rb = rb->rbnext) {
        resbuf* node = acutNewRb(rb->restype);
        if (node == nullptr || !copyValue(*rb, *node)) {
            // Not linked yet, so it is freed by itself. A failed copyValue leaves a null string,
            // so there is nothing more to release in it.
            std::free(node);
            acutRelRb(head);
            return nullptr;
        }
        node->rbnext = nullptr;
        (head == nullptr ? head : tail->rbnext) = node;
        tail = node;
    }
    return head;
}

// Each type code is followed by one value, whose C type depends on the code, and the list ends
// with 0 or RTNONE. Texts and bytes are copied, so acutBuildList(1, text, RTNONE) gives a single
// node that doesn't depend on text. The caller releases the chain with acutRelRb.
resbuf* acutBuildList(int rtype, ...) {
    va_list args;
    va_start(args, rtype);
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    bool ok = true;
    while (ok && rtype != 0 && rtype != RTNONE) {
        // RTDXF0 is how callers write group 0 (the entity type), since 0 ends the list.
        const int restype = rtype == RTDXF0 ? 0 : rtype;
        resbuf* node = acutNewRb(restype);
        if (node == nullptr) {
            ok = false;
            break;
        }
        switch (AcDbDxf::valueTypeOf(restype)) {
        case ValueType::kNone:
            break;
        case ValueType::kText:
        case ValueType::kHandle: {
            const ACHAR* text = va_arg(args, const ACHAR*);
            node->resval.rstring = copyText(text != nullptr ? text : L"");
            ok = node->resval.rstring != nullptr;
            break;
        }
        case ValueType::kReal:
            node->resval.rreal = va_arg(args, double);
            break;
        case ValueType::kPoint2d:
        case ValueType::kPoint3d: {
            const ads_real* pt = va_arg(args, const ads_real*);
            if (pt != nullptr) {
                node->resval.rpoint[0] = pt[0];
                node->resval.rpoint[1] = pt[1];
                // A 2D point may come from an array of two numbers, so the third is not read.
                node->resval.rpoint[2] = AcDbDxf::valueTypeOf(restype) == ValueType::kPoint3d ? pt[2] : 0.0;
            }
            break;
        }
        case ValueType::kInt16:
        case ValueType::kBool:
            // Variadic arguments promote short to int, so int is what must be taken here.
            node->resval.rint = static_cast<short>(va_arg(args, int));
            break;
        case ValueType::kInt32:
            node->resval.rlong = static_cast<Adesk::Int32>(va_arg(args, int));
            break;
        case ValueType::kInt64:
            node->resval.mnInt64 = va_arg(args, Adesk::Int64);
            break;
        case ValueType::kBinary: {
            const ads_binary* bin = va_arg(args, const ads_binary*);
            if (bin != nullptr) {
                node->resval.rbinary.clen = bin->clen;
                node->resval.rbinary.buf = copyBytes(bin->buf, bin->clen);
            }
            break;
        }
        case ValueType::kObjectId: {
            const Adesk::LongPtr* name = va_arg(args, const Adesk::LongPtr*);
            if (name != nullptr) {
                node->resval.rlname[0] = name[0];
                node->resval.rlname[1] = name[1];
            }
            break;
        }
        case ValueType::kUnknown:
            if (rtype == RTPICKS) {
                const Adesk::LongPtr* name = va_arg(args, const Adesk::LongPtr*);
                if (name != nullptr) {
                    node->resval.rlname[0] = name[0];
                    node->resval.rlname[1] = name[1];
                }
                break;
            }
            // Without a known type the size of the value is unknown and the arguments behind it
            // can't be reached, so the whole list is given up.
            ok = false;
            break;
        }
        (head == nullptr ? head : tail->rbnext) = node;
        // The node is linked even after a failure, which lets the single acutRelRb below free it
        // with the rest.
        tail = node;
        if (ok) rtype = va_arg(args, int);
    }
    va_end(args);
    if (!ok) {
        acutRelRb(head);
        return nullptr;
    }
    return head;
}
