// AcArray: the host's growable array template.
//
// Indexes are int and counted from 0. The grow length is kept for the host's interface; storage
// grows as std::vector does. Accessing an index outside [0, length()) with operator[], at, first
// or last is a programming error and is not checked (as in the host); the editing operations
// ignore indexes out of range.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

template <typename T>
class AcArray {
public:
    explicit AcArray(int initPhysicalLength = 0, int initGrowLength = 8)
        : growLength_(initGrowLength > 0 ? initGrowLength : 8) {
        if (initPhysicalLength > 0) items_.reserve(static_cast<std::size_t>(initPhysicalLength));
    }

    bool operator==(const AcArray& other) const { return items_ == other.items_; }

    T& operator[](int i) { return items_[static_cast<std::size_t>(i)]; }
    const T& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }
    T& at(int i) { return (*this)[i]; }
    const T& at(int i) const { return (*this)[i]; }
    T& first() { return items_.front(); }
    const T& first() const { return items_.front(); }
    T& last() { return items_.back(); }
    const T& last() const { return items_.back(); }

    // Returns the index of the element added.
    int append(const T& value) {
        items_.push_back(value);
        return length() - 1;
    }
    AcArray& append(const AcArray& other) {
        items_.insert(items_.end(), other.items_.begin(), other.items_.end());
        return *this;
    }
    // Inserts before the index; an index equal to length() appends.
    AcArray& insertAt(int index, const T& value) {
        if (index >= 0 && index <= length()) items_.insert(items_.begin() + index, value);
        return *this;
    }

    AcArray& removeAt(int index) {
        if (index >= 0 && index < length()) items_.erase(items_.begin() + index);
        return *this;
    }
    // Removes the first element equal to value at or after start; false when there is none.
    bool remove(const T& value, int start = 0) {
        int i = indexOf(value, start);
        if (i < 0) return false;
        removeAt(i);
        return true;
    }
    AcArray& removeFirst() { return removeAt(0); }
    AcArray& removeLast() { return removeAt(length() - 1); }
    AcArray& removeAll() {
        items_.clear();
        return *this;
    }
    // Removes the elements from startIndex to endIndex, both included.
    AcArray& removeSubArray(int startIndex, int endIndex) {
        if (startIndex < 0 || endIndex >= length() || startIndex > endIndex) return *this;
        items_.erase(items_.begin() + startIndex, items_.begin() + endIndex + 1);
        return *this;
    }

    bool contains(const T& value, int start = 0) const { return indexOf(value, start) >= 0; }
    // Finds the first element equal to value at or after start; false (foundAt unchanged) when
    // there is none.
    bool find(const T& value, int& foundAt, int start = 0) const {
        int i = indexOf(value, start);
        if (i < 0) return false;
        foundAt = i;
        return true;
    }
    // The index of the first element equal to value; -1 when there is none.
    int find(const T& value) const { return indexOf(value, 0); }

    int length() const { return static_cast<int>(items_.size()); }
    int logicalLength() const { return length(); }
    int physicalLength() const { return static_cast<int>(items_.capacity()); }
    bool isEmpty() const { return items_.empty(); }
    int growLength() const { return growLength_; }
    AcArray& setGrowLength(int n) {
        if (n > 0) growLength_ = n;
        return *this;
    }
    // New elements are value-initialised.
    AcArray& setLogicalLength(int n) {
        items_.resize(static_cast<std::size_t>(std::max(n, 0)));
        return *this;
    }
    AcArray& setPhysicalLength(int n) {
        if (n < length()) items_.resize(static_cast<std::size_t>(std::max(n, 0)));
        items_.reserve(static_cast<std::size_t>(std::max(n, 0)));
        return *this;
    }
    AcArray& setAll(const T& value) {
        std::fill(items_.begin(), items_.end(), value);
        return *this;
    }
    AcArray& reverse() {
        std::reverse(items_.begin(), items_.end());
        return *this;
    }
    AcArray& swap(int i, int j) {
        std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]);
        return *this;
    }

    T* asArrayPtr() { return items_.data(); }
    const T* asArrayPtr() const { return items_.data(); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    int indexOf(const T& value, int start) const {
        for (int i = std::max(start, 0); i < length(); ++i)
            if (items_[static_cast<std::size_t>(i)] == value) return i;
        return -1;
    }

    std::vector<T> items_;
    int growLength_;
};
