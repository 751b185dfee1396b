/*
 * Renders a property tree as aligned plain text. Both entry points call render, which picks a
 * writer by node name; headings and device nodes lead back to render for their children, so the
 * walk is recursive. The style passed along decides whether every group gets a heading and whether
 * error lists are shown. Items and tables share the label column, and long values are wrapped so
 * that continuation lines start under the value.
 */
#include "diagnostics/report/PlainTextWriter.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "common/DebugLog.h"
#include "diagnostics/report/ReportOutput.h"
#include "diagnostics/report/ReportVocabulary.h"

namespace QVYUDCOMMON {

namespace {

namespace Vocabulary = ReportVocabulary;
using ReportOutput::LINE_END;
using ReportOutput::write;
using ReportOutput::writeBlanks;
using ReportOutput::writeRun;

constexpr unsigned TEXT_INDENT = 3;
// A wrap point must leave at least this many characters on the line.
constexpr std::size_t MIN_BREAK_INDEX = 2;
constexpr char WEAR_GAUGE_GROUP[] = "VantisSSD Wear Gauge";
constexpr char DRIVE_INFO_GROUP[] = "Physical Drive Info";
constexpr char ERROR_REPORT_TITLE[] = "Device Error Report";

// The two writers differ only in which groups get headings and in the error table.
struct TextStyle {
    bool allGroups;
};

// Declared ahead because render and renderChildren call each other.
void render(Common::OutputStream& out, const PropertyPtr& node, unsigned depth, TextStyle style);

Common::string meta(const PropertyPtr& node, const char* key)
{
    return node->GetMetaData(Common::string(key));
}

void renderChildren(Common::OutputStream& out, const PropertyPtr& node, unsigned depth, TextStyle style)
{
    for (auto child = node->BeginChild(); child != node->EndChild(); ++child) {
        render(out, *child, depth, style);
    }
}

void writeHeading(Common::OutputStream& out, const PropertyPtr& group, unsigned depth, TextStyle style)
{
    Common::string path;
    // The path starts out empty, so the heading ends with the group's own id and has the names of
    // its ancestors in front.
    buildPropertyPath(group, path, TEXT_PATH_SEPARATOR);
    write(out, LINE_END);
    write(out, path);
    write(out, LINE_END);
    write(out, LINE_END);
    renderChildren(out, group, depth + 1, style);
}

// Writes the indentation, the label and the blanks up to the value; the value's column.
unsigned writeLabel(Common::OutputStream& out, const PropertyPtr& item, unsigned depth)
{
    const Common::string label = meta(item, Vocabulary::KEY_ID);
    const unsigned used = TEXT_INDENT * depth + static_cast<unsigned>(label.size());
    // At depth 1 a label of 8 characters uses 3 + 8 = 11 columns and gets 29 blanks, so the value
    // starts at 40. A label that reaches column 40 or beyond still gets one blank, and its value
    // starts further right.
    const unsigned pad = used < TEXT_VALUE_COLUMN ? TEXT_VALUE_COLUMN - used : 1;
    writeBlanks(out, TEXT_INDENT * depth);
    write(out, label);
    writeBlanks(out, pad);
    return used + pad;
}

void writeItem(Common::OutputStream& out, const PropertyPtr& item, unsigned depth)
{
    const unsigned column = writeLabel(out, item, depth);
    writeWrappedText(out, getPropertyDisplayValue(item), Common::string(LINE_END), column, TEXT_LINE_WIDTH);
    write(out, LINE_END);
}

// Columns of a table item, in the order their ids first appear.
struct TableColumns {
    std::vector<Common::string> ids;
    std::map<Common::string, std::size_t> index;
    std::vector<std::size_t> widths;
};

// The first pass collects the ids, since rows may have different cells, and starts each width at
// the length of the id. The second pass widens the columns to the longest displayed value.
TableColumns tableColumns(const PropertyPtr& table)
{
    TableColumns columns;
    for (auto row = table->BeginChild(); row != table->EndChild(); ++row) {
        for (auto cell = (*row)->BeginChild(); cell != (*row)->EndChild(); ++cell) {
            const Common::string id = meta(*cell, Vocabulary::KEY_ID);
            if (columns.index.count(id) == 0) {
                columns.index[id] = columns.ids.size();
                columns.ids.push_back(id);
                columns.widths.push_back(id.size());
            }
        }
    }
    for (auto row = table->BeginChild(); row != table->EndChild(); ++row) {
        for (auto cell = (*row)->BeginChild(); cell != (*row)->EndChild(); ++cell) {
            // The lookup always finds an entry, because the first pass has recorded the id of
            // every cell.
            std::size_t& width = columns.widths[columns.index[meta(*cell, Vocabulary::KEY_ID)]];
            width = std::max<std::size_t>(width, getPropertyDisplayValue(*cell).size());
        }
    }
    return columns;
}

void writeTable(Common::OutputStream& out, const PropertyPtr& table, unsigned depth)
{
    const unsigned column = writeLabel(out, table, depth);
    const Common::string value = getPropertyDisplayValue(table);
    // A table may have a value of its own. It is written beside the label, and the column headings
    // then begin on the next line at the same column; otherwise they follow the label directly.
    if (!value.empty() && value != Vocabulary::EMPTY_VALUE) {
        writeWrappedText(out, value, Common::string(LINE_END), column, TEXT_LINE_WIDTH);
        write(out, LINE_END);
        writeBlanks(out, column);
    }
    if (!table->HasChildren()) {
        write(out, LINE_END);
        return;
    }
    const TableColumns columns = tableColumns(table);
    for (std::size_t i = 0; i < columns.ids.size(); ++i) {
        write(out, columns.ids[i]);
        // No width is smaller than its id, so the subtraction cannot wrap around; the extra one is
        // the blank between columns.
        writeBlanks(out, columns.widths[i] + 1 - columns.ids[i].size());
    }
    write(out, LINE_END);
    writeBlanks(out, column);
    for (const std::size_t width : columns.widths) {
        writeRun(out, '-', width);
        writeBlanks(out, 1);
    }
    write(out, LINE_END);
    for (auto row = table->BeginChild(); row != table->EndChild(); ++row) {
        writeBlanks(out, column);
        // Cells are gathered by column before writing, since a row may list them in another order
        // or lack some. If an id occurs twice in a row, the later cell wins.
        std::vector<std::string> cells(columns.ids.size());
        for (auto cell = (*row)->BeginChild(); cell != (*row)->EndChild(); ++cell) {
            const std::size_t i = columns.index.at(meta(*cell, Vocabulary::KEY_ID));
            const Common::string shown = getPropertyDisplayValue(*cell);
            cells[i] = std::string(shown.view()) + std::string(columns.widths[i] + 1 - shown.size(), ' ');
        }
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // A cell that is present has at least its separating blank, so an empty string means
            // that the row has no such cell, and blanks keep the columns aligned.
            if (cells[i].empty()) {
                writeBlanks(out, columns.widths[i] + 1);
            } else {
                write(out, cells[i]);
            }
        }
        write(out, LINE_END);
    }
    write(out, LINE_END);
}

// One cell of an error line, padded to its width, then the separating blank.
void writeErrorCell(Common::OutputStream& out, const Common::string& text, std::size_t width)
{
    write(out, text);
    // The text must not be longer than the width, or the unsigned difference would wrap around;
    // writeErrorTable ensures this by measuring all entries first.
    if (text.size() != width) {
        writeBlanks(out, width - text.size());
    }
    write(out, " ");
}

void writeErrorTable(Common::OutputStream& out, const PropertyPtr& errors)
{
    if (!errors->HasChildren()) {
        return;
    }
    // With a title already in the path, buildPropertyPath adds no id and only puts display names
    // in front, as in "Name : Device Error Report".
    Common::string title(ERROR_REPORT_TITLE);
    buildPropertyPath(errors, title, TEXT_PATH_SEPARATOR);
    write(out, LINE_END);
    write(out, title);
    write(out, LINE_END);
    write(out, LINE_END);
    const char* const keys[] = {Vocabulary::KEY_MARKETING_NAME, Vocabulary::KEY_SEVERITY, Vocabulary::KEY_MESSAGE};
    const char* const titles[] = {"Device", "Severity", "Error"};
    // The starting widths are the lengths of the three titles, so a column is never narrower than
    // its heading.
    std::size_t widths[] = {6, 8, 5};
    for (auto entry = errors->BeginChild(); entry != errors->EndChild(); ++entry) {
        for (std::size_t i = 0; i < 3; ++i) {
            widths[i] = std::max<std::size_t>(widths[i], meta(*entry, keys[i]).size());
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        write(out, titles[i]);
        writeBlanks(out, widths[i] + 1 - std::char_traits<char>::length(titles[i]));
    }
    write(out, LINE_END);
    for (const std::size_t width : widths) {
        writeRun(out, '-', width);
        writeBlanks(out, 1);
    }
    write(out, LINE_END);
    for (auto entry = errors->BeginChild(); entry != errors->EndChild(); ++entry) {
        writeErrorCell(out, meta(*entry, Vocabulary::KEY_MARKETING_NAME), widths[0]);
        writeErrorCell(out, meta(*entry, Vocabulary::KEY_SEVERITY), widths[1]);
        // The message is the last column and needs no padding.
        write(out, meta(*entry, Vocabulary::KEY_MESSAGE));
        write(out, LINE_END);
    }
    write(out, LINE_END);
}

bool isWearGroup(const PropertyPtr& node)
{
    const Common::string id = meta(node, Vocabulary::KEY_ID);
    return id == WEAR_GAUGE_GROUP || id == DRIVE_INFO_GROUP;
}

// A node that matches no branch is logged and its whole subtree is left out. In the wear style
// this also applies to error lists and to groups other than the two named above.
void render(Common::OutputStream& out, const PropertyPtr& node, unsigned depth, TextStyle style)
{
    const Common::string& name = node->GetName();
    if (name == Vocabulary::NODE_STRUCTURE && (style.allGroups || isWearGroup(node))) {
        writeHeading(out, node, depth, style);
    } else if (name == Vocabulary::NODE_ERRORS && style.allGroups) {
        writeErrorTable(out, node);
    } else if (name == Vocabulary::NODE_PROPERTY) {
        writeItem(out, node, depth);
    } else if (name == Vocabulary::NODE_PROPERTY_STRUCTURE) {
        writeTable(out, node, depth);
    } else if (name == Vocabulary::NODE_DEVICE) {
        renderChildren(out, node, depth, style);
    } else {
        Common::DebugLog().printf("Plain text generator property name undefined: %s", name.c_str());
    }
}

} // namespace

void generatePlainText(Common::OutputStream& out, PropertyPtr property, unsigned depth)
{
    render(out, property, depth, TextStyle{false});
}

void generatePlainTextWithErrors(Common::OutputStream& out, PropertyPtr property, unsigned depth)
{
    render(out, property, depth, TextStyle{true});
}

void buildPropertyPath(PropertyPtr property, Common::string& path, const char* separator)
{
    PropertyPtr node = property;
    while (true) {
        // Tested anew at each node: if the starting node has neither id nor variation, the path is
        // still empty and the parent's id is tried. The node that supplies the id does not add its
        // display name. An id "Status" below a device named "Disk" gives "Disk : Status".
        if (path.empty()) {
            path = meta(node, Vocabulary::KEY_ID);
            const Common::string variation = meta(node, Vocabulary::KEY_VARIATION);
            if (!variation.empty()) {
                path += " (" + variation + ")";
            }
        } else {
            const Common::string name = meta(node, Vocabulary::KEY_MARKETING_NAME);
            if (!name.empty()) {
                path = name + separator + path;
            }
        }
        if (!node->HasParent()) {
            return;
        }
        node = node->GetParent();
        // GetParent finds the parent through the child list one level up and can return null when
        // it is not there.
        if (!node) {
            return;
        }
    }
}

void writeWrappedText(Common::OutputStream& out, const Common::string& text, const Common::string& lineBreak,
                      unsigned startColumn, unsigned width)
{
    const std::string_view value = text.view();
    // A start column at or beyond the width leaves no room to wrap; the text is then written in
    // one piece, which also keeps the unsigned subtraction below from wrapping around.
    if (value.size() + startColumn <= width || startColumn >= width) {
        write(out, value);
        return;
    }
    const std::size_t available = width - startColumn;
    std::size_t position = 0;
    bool firstLine = true;
    while (value.size() - position > available) {
        if (!firstLine) {
            writeBlanks(out, startColumn);
        }
        // With 10 columns available, "alpha beta gamma" gives the segment "alpha beta", whose last
        // blank is at index 5. "alpha" is written, and the next line starts at index 6 with "beta
        // gamma", which fits.
        const std::string_view segment = value.substr(position, available);
        const std::size_t blank = segment.rfind(' ');
        const bool usable = blank != std::string_view::npos && blank >= MIN_BREAK_INDEX;
        // Without a usable blank the segment is broken at the width.
        write(out, usable ? segment.substr(0, blank) : segment);
        write(out, lineBreak);
        // The blank at a wrap point is dropped, while a hard break loses no character. Either way
        // the position moves forward, so the loop ends.
        position += usable ? blank + 1 : available;
        firstLine = false;
    }
    if (!firstLine) {
        writeBlanks(out, startColumn);
    }
    write(out, value.substr(position));
}

} // namespace QVYUDCOMMON
