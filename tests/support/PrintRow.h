#pragma once

#include <ostream>

// GoogleTest shows the row of a failing parameterised test by its name: any row with a name
// prints as that name. A suite makes it seen where its rows are declared, by argument-dependent
// lookup:
//
//     namespace {
//     using TestRows::PrintTo;
//     struct Row { const char *name; ... };
//     }
namespace TestRows {

template<typename Row>
requires requires(const Row &row, std::ostream &out)
{
    out << row.name;
}
void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.name;
}

} // namespace TestRows
