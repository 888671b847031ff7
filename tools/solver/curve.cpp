/*
 * Turns a list of solved stages into two texts, a table and a drawing, without touching any file.
 * The table keeps every row in the order given, while the drawing sorts the numbered stages and
 * scales both axes to them. The drawing is a string of commands run in order, so later shapes
 * cover earlier ones and a stroke or fill stays in force until it is changed.
 */
#include "tools/solver/curve.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tools {
namespace {

// Two decimals unless the caller asks otherwise; text beyond the 64-byte buffer would be cut off.
std::string Number(double value, const char* format = "%.2f") {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// Zero is a multiple of ten as well, so it has to be ruled out separately.
bool IsSummit(int number) {
    return number > 0 && number % 10 == 0;
}

std::string CurveTable(const std::vector<CurvePoint>& points) {
    std::string table = "stage\tdifficulty\tfewestCuts\tluck\tsummit\n";
    for (const CurvePoint& point : points) {
        // Missing values become "-" so that each row keeps its five columns.
        table += point.stage + "\t" + (point.difficulty ? Number(*point.difficulty) : "-") + "\t" +
                 (point.fewestCuts ? std::to_string(*point.fewestCuts) : "-") + "\t" +
                 Number(point.luck, "%.3f") + "\t" +
                 (point.number && IsSummit(*point.number) ? "yes" : "no") + "\n";
    }
    return table;
}

std::string CurveDrawing(const std::vector<CurvePoint>& points, int width, int height) {
    // Pointers into the caller's list, which stays unchanged while this call lasts; only the
    // pointers are sorted.
    std::vector<const CurvePoint*> numbered;
    for (const CurvePoint& point : points) {
        if (point.number) numbered.push_back(&point);
    }
    std::sort(numbered.begin(), numbered.end(),
              [](const CurvePoint* a, const CurvePoint* b) { return *a->number < *b->number; });
    // The axes cover at least 10 each, which also keeps the divisions in x and y away from zero
    // when the list is empty.
    int lastNumber = 10;
    double top = 10.0;
    for (const CurvePoint* point : numbered) {
        lastNumber = std::max(lastNumber, *point->number);
        if (point->difficulty) top = std::max(top, *point->difficulty);
    }
    // Rounded up to a full ten, so the last grid line closes the axis: 11 becomes 20 and 20 stays
    // 20.
    lastNumber = (lastNumber + 9) / 10 * 10;
    // Rounded up to an even number to match the grid's steps of 2: 10.5 becomes 12.
    top = std::ceil(top / 2.0) * 2.0;
    const double left = 70.0, right = width - 30.0, bottom = height - 60.0, upper = 50.0;
    const auto x = [&](int number) { return left + (right - left) * number / lastNumber; };
    // Drawing coordinates grow downwards, so a higher difficulty needs a smaller y. With a height
    // of 520 and a top of 10, a difficulty of 8.25 lies at 460 - 410 * 0.825 = 121.75.
    const auto y = [&](double difficulty) { return bottom - (bottom - upper) * difficulty / top; };

    std::string mvg = "viewbox 0 0 " + std::to_string(width) + " " + std::to_string(height) + "\n";
    mvg += "fill '#fdf8ee' rectangle 0,0 " + std::to_string(width) + "," + std::to_string(height) + "\n";
    mvg += "font 'DejaVu-Sans' font-size 14\n";
    mvg += "fill '#333333' text " + Number(left, "%.0f") +
           ",30 'Difficulty by stage (red: every tenth, a summit)'\n";
    // The grid and the axes' numbers.
    mvg += "stroke-width 1\n";
    for (double d = 0.0; d <= top + 1e-9; d += 2.0) {
        mvg += "stroke '#e3dccb' fill none line " + Number(left) + "," + Number(y(d)) + " " + Number(right) +
               "," + Number(y(d)) + "\n";
        mvg += "stroke none fill '#555555' text " + Number(left - 30) + "," + Number(y(d) + 5) + " '" +
               Number(d, "%.0f") + "'\n";
    }
    for (int n = 0; n <= lastNumber; n += 10) {
        mvg += "stroke '#e3dccb' fill none line " + Number(x(n)) + "," + Number(upper) + " " + Number(x(n)) +
               "," + Number(bottom) + "\n";
        mvg += "stroke none fill '#555555' text " + Number(x(n) - 8) + "," + Number(bottom + 22) + " '" +
               std::to_string(n) + "'\n";
    }
    mvg += "stroke '#333333' stroke-width 2 fill none line " + Number(left) + "," + Number(bottom) + " " +
           Number(right) + "," + Number(bottom) + "\n";
    // This line for the upright axis relies on the stroke set just before for the level one.
    mvg += "line " + Number(left) + "," + Number(bottom) + " " + Number(left) + "," + Number(upper) + "\n";
    mvg += "stroke none fill '#333333' text " + Number((left + right) / 2 - 25) + "," + Number(bottom + 45) +
           " 'stage'\n";
    // The curve through the stages that clear.
    std::string line;
    // Stages without a clear add no point, so the curve runs straight from the stage before them
    // to the one after.
    for (const CurvePoint* point : numbered) {
        if (point->difficulty) line += " " + Number(x(*point->number)) + "," + Number(y(*point->difficulty));
    }
    if (!line.empty()) mvg += "stroke '#3b7d8c' stroke-width 2 fill none polyline" + line + "\n";
    // The marks come after the curve so that they lie on top of it.
    for (const CurvePoint* point : numbered) {
        const double px = x(*point->number);
        if (!point->difficulty) {
            mvg += "stroke '#b03030' stroke-width 2 line " + Number(px - 4) + "," + Number(bottom - 4) + " " +
                   Number(px + 4) + "," + Number(bottom + 4) + "\n";
            mvg += "line " + Number(px - 4) + "," + Number(bottom + 4) + " " + Number(px + 4) + "," +
                   Number(bottom - 4) + "\n";
            continue;
        }
        const double py = y(*point->difficulty);
        if (IsSummit(*point->number)) {
            // An MVG circle is given by its centre and a point on its rim, so px + 6 means a
            // radius of 6.
            mvg += "stroke '#7a1f1f' stroke-width 1 fill '#d94040' circle " + Number(px) + "," + Number(py) +
                   " " + Number(px + 6) + "," + Number(py) + "\n";
            mvg += "stroke none fill '#7a1f1f' text " + Number(px - 8) + "," + Number(py - 12) + " '" +
                   point->stage + "'\n";
        } else {
            mvg += "stroke none fill '#3b7d8c' circle " + Number(px) + "," + Number(py) + " " +
                   Number(px + 3) + "," + Number(py) + "\n";
        }
    }
    return mvg;
}

}  // namespace tools
