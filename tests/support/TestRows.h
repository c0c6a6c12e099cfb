#pragma once

#include "tests/support/PrintRow.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// Names GoogleTest can take for the rows of a parameterised suite: a row's readable name with
// every run of other characters than letters and digits made one underscore. GoogleTest
// refuses two rows of one name, so the names stay unique.
struct RowName
{
    template<typename Row>
    std::string operator()(const testing::TestParamInfo<Row> &info) const
    {
        std::string name;
        bool gap = false;
        for (const char c : std::string(info.param.name)) {
            if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
                gap = !name.empty();
                continue;
            }
            if (gap)
                name += '_';
            gap = false;
            name += c;
        }
        return name;
    }
};
