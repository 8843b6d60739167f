// The conspect parser, its search, the grid layout and the cell lines.
#include "FuzzInput.h"
#include "store/Tails.h"
#include "texts/ConspectLayout.h"

// Runs the rows of one parsed conspect through search, layout and cell markup; results are
// dropped, so failures show only as crashes, hangs or sanitizer reports.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const int homonym = in.Byte() % 4;
    // Bytes 0, 25 and 255 give -100, 0 and 920.
    const int width = int(in.Byte()) * 4 - 100;   // negative widths too
    const QString text = DecodeWin1251(in.Rest());
    ConspectView view = ParseConspect(text);
    FindInConspect(view.rows, HeadWord {QStringLiteral("wreck"), homonym});
    ConspectLayoutInput layout;
    layout.clientWidth = width;
    // Fixed widths per character need no font, hence no FuzzApplication call.
    layout.boldWidth = [](const QString& s) { return int(s.size()) * 9; };
    layout.regularWidth = [](const QString& s) { return int(s.size()) * 8; };
    ExpandGridRows(view.rows, layout);
    for (const ConspectRow& row : view.rows)
        ConspectCellLines(row.markup);
    return 0;
}
