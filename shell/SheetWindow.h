#pragma once
// The window that makes a sheet's pages: opened instead of the input window
// when the program is given a sheet (a file dropped on it, "open with"). The
// pages go to a folder beside the sheet named after it. Its table is in
// SheetWindowDef.h.

#include <string>

namespace shell {

// "商品表.xlsx" → "商品表-截图", beside the sheet.
std::string outputFolderFor(const std::string& sheetPath);

// Reads the sheet, shows the window and makes the pages with workers running
// `program`, until the window is closed; returns the exit code. A sheet that
// cannot be read is said in one message box.
int runSheetWindow(const std::string& sheetPath, const std::string& program);

}  // namespace shell
