// An xlsx workbook made with libxlsxwriter, written through an Output. libxlsxwriter
// writes its package to a file name and needs to seek in it, so the package is built in a
// memory file and then copied into the output (a pipe takes it as well as a file). Its own
// messages on standard error are kept back when it fails: the WriteError says what failed.
#pragma once

#include <functional>

struct lxw_workbook;

namespace files {

class Output;

// `build` fills the new workbook (sheets, cells, formats); the workbook is then closed
// and its bytes written to `out`. Throws WriteError naming the output's target.
void writeWorkbook(Output& out, const std::function<void(lxw_workbook*)>& build);

} // namespace files
