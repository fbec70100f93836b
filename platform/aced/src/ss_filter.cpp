// Selection filters (acedss.h): compiled from a result-buffer chain into a tree of tests, then
// tried on each entity's list (acdbEntGetX with every application).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "acedads.h"
#include "ads_detail.h"
#include "ss_detail.h"

namespace aced::ss {

namespace {

using AcDbDxf::ValueType;

// Compiles a result-buffer chain into a tree of nodes and runs entities' group lists through it.
// Compiler walks the chain with a single cursor, rb_, which each successful parsing step leaves on
// the first buffer it did not use; a failure sets ERRNO and travels up as a null node.
// Filter::accepts fetches an entity's list once and hands it down the tree, where clauses combine
// the answers of their children and tests compare single items.
enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Any, SomeBits, AllBits };

// The compiler also uses the empty answer to tell clause words from operators that share their
// brackets, such as "<=" and "<>".
std::optional<Op> opOf(std::wstring_view text) {
    if (text == L"=") return Op::Equal;
    if (text == L"!=" || text == L"/=" || text == L"<>") return Op::NotEqual;
    if (text == L"<") return Op::Less;
    if (text == L"<=") return Op::LessEqual;
    if (text == L">") return Op::Greater;
    if (text == L">=") return Op::GreaterEqual;
    if (text == L"*") return Op::Any;
    if (text == L"&") return Op::SomeBits;
    if (text == L"&=") return Op::AllBits;
    return std::nullopt;
}

bool compareReal(double a, double b, Op op) {
    // The tolerance is absolute for values up to 1 and relative above: at a magnitude of 1000000
    // it is 0.0001.
    const double tol = 1e-10 * std::max({1.0, std::fabs(a), std::fabs(b)});
    switch (op) {
    case Op::Equal: return std::fabs(a - b) <= tol;
    case Op::NotEqual: return std::fabs(a - b) > tol;
    // The strict comparisons give up the tolerance and the inclusive ones gain it, so two values
    // that Equal accepts are never Less or Greater.
    case Op::Less: return a < b - tol;
    case Op::LessEqual: return a <= b + tol;
    case Op::Greater: return a > b + tol;
    case Op::GreaterEqual: return a >= b - tol;
    case Op::Any: return true;
    // The bit operators do not apply to reals, so such a test fails.
    default: return false;
    }
}

bool compareInt(Adesk::Int64 a, Adesk::Int64 b, Op op) {
    switch (op) {
    case Op::Equal: return a == b;
    case Op::NotEqual: return a != b;
    case Op::Less: return a < b;
    case Op::LessEqual: return a <= b;
    case Op::Greater: return a > b;
    case Op::GreaterEqual: return a >= b;
    case Op::Any: return true;
    // With a = 6 and b = 5 the common bits are 4: SomeBits passes because 4 is not 0, AllBits
    // fails because 4 is not 5. With b = 0 SomeBits always fails and AllBits always passes.
    case Op::SomeBits: return (a & b) != 0;
    case Op::AllBits: return (a & b) == b;
    }
    return false;
}

// The value an entity has for a group it does not list, as the host assumes it.
std::optional<AcDbDxfItem> defaultItem(int code) {
    // Used only when the entity lists no item of the code: a test for 62 equal to 256 then passes
    // for an entity without a 62 item. For a code that has no default here the test fails,
    // whatever its operator.
    switch (code) {
    case 62: return AcDbDxfItem::ofInt(62, 256);
    case 67: return AcDbDxfItem::ofInt(67, 0);
    case 66: return AcDbDxfItem::ofInt(66, 0);
    case 60: return AcDbDxfItem::ofInt(60, 0);
    case 6: return AcDbDxfItem::ofText(6, L"BYLAYER");
    case 39: return AcDbDxfItem::ofReal(39, 0.0);
    case 48: return AcDbDxfItem::ofReal(48, 1.0);
    case 210: return AcDbDxfItem::ofPoint(210, 0.0, 0.0, 1.0);
    case 370: return AcDbDxfItem::ofInt(370, -1);
    default: return std::nullopt;
    }
}

}  // namespace

struct Filter::Node {
    enum class Kind { And, Or, Xor, Not, Test, XData };
    Kind kind = Kind::And;
    // accepts() indexes these unchecked for Xor and Not; the compiler makes sure that there are
    // two and one.
    std::vector<std::unique_ptr<Node>> children;
    AcDbDxfItem value;          // Test
    std::vector<Op> ops;        // Test: one, or three for points
    std::vector<std::wstring> apps;  // XData

    bool accepts(const AcDbDxfItemList& items) const {
        switch (kind) {
        case Kind::And:
            for (const auto& c : children)
                if (!c->accepts(items)) return false;
            return true;
        case Kind::Or:
            for (const auto& c : children)
                if (c->accepts(items)) return true;
            return false;
        case Kind::Xor: return children[0]->accepts(items) != children[1]->accepts(items);
        case Kind::Not: return !children[0]->accepts(items);
        case Kind::XData: return hasApps(items);
        case Kind::Test: break;
        }
        // A code can occur several times in the list, and one passing item is enough. The default
        // stands in only when the code is absent, so it cannot rescue an entity whose own value
        // failed.
        bool seen = false;
        for (const AcDbDxfItem& item : items) {
            if (item.code != value.code) continue;
            seen = true;
            if (test(item)) return true;
        }
        if (seen) return false;
        const auto fallback = defaultItem(value.code);
        return fallback && test(*fallback);
    }

    bool test(const AcDbDxfItem& item) const {
        const Op op = ops.front();
        if (op == Op::Any) return true;
        switch (value.type()) {
        case ValueType::kText:
        case ValueType::kHandle: {
            // The filter's text is the pattern and the entity's text is matched against it;
            // NotEqual turns the answer round.
            const bool match = ads::wildcardMatch(item.text, value.text, true);
            return op == Op::NotEqual ? !match : match;
        }
        case ValueType::kReal: return compareReal(item.real(), value.real(), op);
        case ValueType::kInt16:
        case ValueType::kInt32:
        case ValueType::kInt64:
        case ValueType::kBool: return compareInt(item.integer, value.integer, op);
        case ValueType::kPoint2d:
        case ValueType::kPoint3d:
            // A single operator serves all three coordinates, while three are taken in the order
            // x, y, z. With ">,>,*" x and y must be greater and z may be anything.
            for (int i = 0; i < 3; ++i)
                if (!compareReal(item.point[i], value.point[i], ops[ops.size() == 3 ? i : 0])) return false;
            return true;
        // Equal ids pass, except under NotEqual, where only different ids do.
        case ValueType::kObjectId: return (item.id == value.id) != (op == Op::NotEqual);
        default: return false;
        }
    }

    bool hasApps(const AcDbDxfItemList& items) const {
        // Each name of the filter needs a match among the entity's application names, in any
        // order; one application may satisfy several patterns.
        for (const std::wstring& app : apps) {
            bool found = false;
            for (const AcDbDxfItem& item : items)
                if (item.code == AcDb::kDxfRegAppName && ads::wildcardMatch(item.text, app, true)) found = true;
            if (!found) return false;
        }
        return true;
    }
};

namespace {

using Node = Filter::Node;

// A recursive parser for one chain: next() chooses the kind of item, and clause() calls next()
// again for its contents. The chain is only borrowed and must outlive the compiler. After a
// failure the cursor and the depth are left where they were, so a compiler cannot be used again.
class Compiler {
public:
    explicit Compiler(const resbuf* chain) : rb_(chain) {}

    // The whole chain as the children of an AND; nothing (ERRNO set) on an error.
    std::unique_ptr<Node> all() {
        auto root = std::make_unique<Node>();
        while (rb_ != nullptr) {
            auto item = next();
            if (!item) return nullptr;
            root->children.push_back(std::move(item));
        }
        return root;
    }

private:
    std::unique_ptr<Node> fail(int number) {
        ads::setErrno(number);
        return nullptr;
    }

    static std::wstring textOf(const resbuf* rb) {
        return rb->resval.rstring != nullptr ? ads::upper(rb->resval.rstring) : std::wstring();
    }

    // One item: a test, an -3 application test or a bracketed clause.
    std::unique_ptr<Node> next() {
        if (rb_ == nullptr) return fail(AdsErrno::kFilterUnexpectedEnd);
        if (rb_->restype == -4) {
            const std::wstring text = textOf(rb_);
            // "<AND" opens a clause with the word "AND"; "<=" and "<>" start with the same bracket
            // but are operators and go on to test().
            if (text.size() > 1 && text.front() == L'<' && opOf(text) == std::nullopt) return clause(text.substr(1));
            if (text.size() > 1 && text.back() == L'>' && opOf(text) == std::nullopt)
                return fail(AdsErrno::kFilterMismatchedClause);
            return test();
        }
        if (rb_->restype == AcDb::kDxfXDataStart) return xdata();
        return test();
    }

    std::unique_ptr<Node> clause(const std::wstring& word) {
        auto node = std::make_unique<Node>();
        if (word == L"AND") node->kind = Node::Kind::And;
        else if (word == L"OR") node->kind = Node::Kind::Or;
        else if (word == L"XOR") node->kind = Node::Kind::Xor;
        else if (word == L"NOT") node->kind = Node::Kind::Not;
        else return fail(AdsErrno::kFilterInvalidOperator);
        // Bounds the recursion of next() and clause(): 64 nested clauses are accepted and the 65th
        // fails. The count goes down only when a clause closes properly, since a failure ends the
        // whole compilation.
        if (++depth_ > 64) return fail(AdsErrno::kFilterBadNesting);
        rb_ = rb_->rbnext;
        // "<OR" is closed by "OR>". textOf() has put both in upper case, so the case in the chain
        // does not matter.
        const std::wstring end = word + L">";
        for (;;) {
            if (rb_ == nullptr) return fail(AdsErrno::kFilterUnexpectedEnd);
            // The clause's own end has to be recognized before next() is called, which would
            // refuse it as a mismatched clause.
            if (rb_->restype == -4 && textOf(rb_) == end) {
                rb_ = rb_->rbnext;
                break;
            }
            if (rb_->restype == -4) {
                const std::wstring text = textOf(rb_);
                if (text.size() > 1 && text.back() == L'>' && opOf(text) == std::nullopt)
                    return fail(AdsErrno::kFilterMismatchedClause);
            }
            auto child = next();
            if (!child) return nullptr;
            node->children.push_back(std::move(child));
        }
        --depth_;
        // These checks are what lets Node::accepts index the children of Not and Xor directly.
        const std::size_t n = node->children.size();
        if (n == 0) return fail(AdsErrno::kFilterBadNesting);
        if ((node->kind == Node::Kind::Not && n != 1) || (node->kind == Node::Kind::Xor && n != 2))
            return fail(AdsErrno::kFilterWrongArgumentCount);
        return node;
    }

    std::unique_ptr<Node> test() {
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Test;
        // A group without an operator item before it is tested for equality.
        node->ops.push_back(Op::Equal);
        if (rb_->restype == -4) {
            const std::wstring text = textOf(rb_);
            node->ops.clear();
            std::size_t start = 0;
            // Splits the operators at the commas: ">=,>=,*" gives three, while "=,=" gives two and
            // is refused below.
            for (;;) {
                const std::size_t comma = text.find(L',', start);
                const auto op = opOf(std::wstring_view(text).substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
                if (!op) return fail(AdsErrno::kFilterInvalidOperator);
                node->ops.push_back(*op);
                if (comma == std::wstring::npos) break;
                start = comma + 1;
            }
            if (node->ops.size() != 1 && node->ops.size() != 3) return fail(AdsErrno::kFilterInvalidOperator);
            rb_ = rb_->rbnext;
            // The operand must follow at once; the end of the chain or another -4 item is an
            // error.
            if (rb_ == nullptr || rb_->restype == -4) return fail(AdsErrno::kFilterMissingOperand);
        }
        // RTDXF0 is how acutBuildList callers write group 0.
        if (rb_->restype == RTDXF0) {
            node->value = AcDbDxfItem::ofText(AcDb::kDxfStart, rb_->resval.rstring != nullptr ? rb_->resval.rstring : L"");
            rb_ = rb_->rbnext;
            return node;
        }
        const ValueType type = AcDbDxf::valueTypeOf(rb_->restype);
        // Codes from RTNONE up are result types and not DXF groups. RTDXF0 lies among them, which
        // is why it is handled before this check.
        if (rb_->restype >= RTNONE || type == ValueType::kUnknown || type == ValueType::kNone)
            return fail(AdsErrno::kFilterInvalidGroup);
        if (!AcDbDxfItem::fromResbuf(*rb_, node->value)) return fail(AdsErrno::kFilterInvalidGroup);
        if ((type == ValueType::kText || type == ValueType::kHandle) && rb_->resval.rstring == nullptr)
            return fail(AdsErrno::kFilterInvalidString);
        rb_ = rb_->rbnext;
        return node;
    }

    std::unique_ptr<Node> xdata() {
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::XData;
        rb_ = rb_->rbnext;
        // Takes the application names that follow directly; the first other buffer is left for the
        // next item. Null names are skipped, and a test left with no name fails.
        while (rb_ != nullptr && rb_->restype == AcDb::kDxfRegAppName) {
            if (rb_->resval.rstring != nullptr) node->apps.emplace_back(rb_->resval.rstring);
            rb_ = rb_->rbnext;
        }
        if (node->apps.empty()) return fail(AdsErrno::kFilterMissingOperand);
        return node;
    }

    const resbuf* rb_;
    int depth_ = 0;
};

}  // namespace

// The special members are defined here because unique_ptr needs the complete Node to delete it,
// and the header only declares it.
Filter::Filter() = default;
Filter::~Filter() = default;
Filter::Filter(Filter&&) noexcept = default;
Filter& Filter::operator=(Filter&&) noexcept = default;

std::optional<Filter> Filter::compile(const resbuf* chain) {
    Filter filter;
    if (chain == nullptr) return filter;
    Compiler compiler(chain);
    filter.root_ = compiler.all();
    if (!filter.root_) return std::nullopt;
    return filter;
}

bool Filter::accepts(AcDbObjectId entity) const {
    // Without a tree there is nothing to test, so the entity's list is not fetched.
    if (!root_) return true;
    resbuf everyApp{};
    everyApp.restype = RTSTR;
    // rstring points to writable characters, hence a local array instead of a literal. The "*"
    // asks for the extended data of every application, which the application tests search.
    ACHAR star[] = L"*";
    everyApp.resval.rstring = star;
    AcDbDxfItemList items;
    if (!ads::entityList(entity, &everyApp, items)) return false;
    return root_->accepts(items);
}

}  // namespace aced::ss
