/*
 * Checks two conversions against tables of inputs: a field type number to a class from 0 to 3,
 * where 0 takes the types of no other class, and a text to a flag.
 */
#include "core/FieldKinds.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldKinds, ClassOfEveryFieldType) {
    for (long type : {2, 3, 4, 5, 6, 14, 16, 17, 18, 19, 20, 21, 131})
        EXPECT_EQ(mdlDoc::GetFieldType(type), 1) << type;
    for (long type : {7, 133, 134, 135})
        EXPECT_EQ(mdlDoc::GetFieldType(type), 2) << type;
    EXPECT_EQ(mdlDoc::GetFieldType(11), 3);
    for (long type : {0, 1, 8, 12, 13, 15, 22, 72, 128, 129, 130, 132, 136, 200, 201, 202, 203, 205})
        EXPECT_EQ(mdlDoc::GetFieldType(type), 0) << type;
}

TEST(FieldKinds, TextAsFlag) {
    struct Case {
        const char* text;
        bool flag;
    };
    // A finite number is true unless it is zero, and blanks around it do not matter. Other text is
    // false, including 1abc and inf, except the word true.
    const Case cases[] = {
        {"", false},     {"True", true},  {"true", true},   {"FALSE", false}, {"1", true},  {"-1", true},
        {" 1 ", true},   {"0", false},    {"2.5", true},    {"0.0", false},   {"abc", false}, {"是", false},
        {"1abc", false}, {"inf", false}, {"-inf", false}, {"nan", false}, {"Infinity", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mdlDoc::StrToBool(QString::fromUtf8(c.text)), c.flag) << c.text;
}

} // namespace
