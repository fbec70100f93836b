// Host string copies: made on the heap that result buffers release their texts from.
#include <gtest/gtest.h>

#include "acutmem.h"
#include "adsdef.h"

TEST(HostStringCopy, CopiesReleasesAndGoesWithAResultBuffer) {
    ACHAR* copy = reinterpret_cast<ACHAR*>(1);
    EXPECT_EQ(acutNewString(nullptr, copy), Acad::eOk);
    EXPECT_EQ(copy, nullptr);

    const ACHAR text[] = L"Raum 1.01";
    ASSERT_EQ(acutNewString(text, copy), Acad::eOk);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, text);
    acutDelString(copy);
    EXPECT_EQ(copy, nullptr);
    acutDelString(copy);  // null does nothing

    // A copy handed to a result buffer is released with it (the sanitizer build checks the heap).
    resbuf* rb = acutNewRb(RTSTR);
    ASSERT_NE(rb, nullptr);
    ASSERT_EQ(acutNewString(L"", rb->resval.rstring), Acad::eOk);
    EXPECT_STREQ(rb->resval.rstring, L"");
    EXPECT_EQ(acutRelRb(rb), RTNORM);
}
