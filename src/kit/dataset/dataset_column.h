#pragma once

// The storage of one dataset field, shared by the dataset's own files: its
// values column by column, numbers and dates in plain arrays.

#include <vector>

#include "kit/dataset/dataset.h"

namespace ld::dataset {

// One field's values. Numbers and dates sit in plain arrays; only text
// fields hold QStrings. `null` marks empty cells of every type.
struct DataSet::Column {
    FieldDef def;
    bool guessed = false;      // typed from an empty result: the next rows decide
    std::vector<double> num;   // Float
    std::vector<qint64> ints;  // Integer; Date as milliseconds of a UTC clock
    std::vector<QString> str;  // Text
    std::vector<char> null;

    void insertAt(int row) {
        null.insert(null.begin() + row, 1);
        switch (def.type) {
            case FieldType::Float:
                num.insert(num.begin() + row, 0.0);
                break;
            case FieldType::Integer:
            case FieldType::Date:
                ints.insert(ints.begin() + row, 0);
                break;
            case FieldType::Text:
                str.insert(str.begin() + row, QString());
                break;
        }
    }
    void eraseAt(int row) {
        null.erase(null.begin() + row);
        switch (def.type) {
            case FieldType::Float:
                num.erase(num.begin() + row);
                break;
            case FieldType::Integer:
            case FieldType::Date:
                ints.erase(ints.begin() + row);
                break;
            case FieldType::Text:
                str.erase(str.begin() + row);
                break;
        }
    }
    void resize(int rows) {
        null.resize(rows, 1);
        switch (def.type) {
            case FieldType::Float:
                num.resize(rows, 0.0);
                break;
            case FieldType::Integer:
            case FieldType::Date:
                ints.resize(rows, 0);
                break;
            case FieldType::Text:
                str.resize(rows);
                break;
        }
    }
    void reserve(int rows) {
        null.reserve(rows);
        switch (def.type) {
            case FieldType::Float:
                num.reserve(rows);
                break;
            case FieldType::Integer:
            case FieldType::Date:
                ints.reserve(rows);
                break;
            case FieldType::Text:
                str.reserve(rows);
                break;
        }
    }
    void clear() {
        null.clear();
        num.clear();
        ints.clear();
        str.clear();
    }
    // Moves the values into the order of `perm` (perm[i] = old row of new row i).
    template <class V>
    static void permute(std::vector<V>& v, const std::vector<int>& perm) {
        if (v.empty()) return;
        std::vector<V> out;
        out.reserve(v.size());
        for (int p : perm) out.push_back(std::move(v[p]));
        v.swap(out);
    }
    void permute(const std::vector<int>& perm) {
        permute(null, perm);
        permute(num, perm);
        permute(ints, perm);
        permute(str, perm);
    }
};

}  // namespace ld::dataset
