#pragma once
// The nine things a page is made from, each once: the figures typed into the
// input window, the market ticked, the picture loaded and where the page goes.
// The commands' options, a sheet's columns, the page fillers and the help all
// read this table.

#include <span>
#include <string>

namespace pages {

enum class Field { Market, Title, Price, Sales, Deals, Reviews, Stock, Picture, Output };

struct FieldInfo {
    Field field;
    const char* key;      // the option without its "--", and the English column name
    const char* label;    // the input window's label, and the Chinese column name
    const char* control;  // the input window's edit box; empty for the three that are not typed
    int limit = 0;        // characters the edit box takes; 0 for no limit
    const char* help = "";  // what the help says of it, beside its option
    const char* helpEnglish = "";  // the same in the English manual
};

// Every field, in the order a sheet's columns and the help list them.
std::span<const FieldInfo> pageFields();
const FieldInfo& fieldInfo(Field field);
// The figures typed into the input window's edit boxes, in the order the window lists them.
std::span<const FieldInfo> typedFields();

// "market, title, …" and "平台, 标题, …": the column names, as the help and messages list them.
std::string fieldKeys();
std::string fieldLabels();

}  // namespace pages
