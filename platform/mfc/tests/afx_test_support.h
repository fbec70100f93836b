// Helpers for the class-library tests.
#pragma once

// True when f() throws an exception of the class library of type E (thrown as E*, as the
// original does); the exception is deleted.
template <class E, class F>
bool throwsAfx(F&& f) {
    try {
        f();
    } catch (E* e) {
        e->Delete();
        return true;
    }
    return false;
}
