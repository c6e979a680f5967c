// tables/question_bank.cpp — reading the question bank.
#include "tables/question_bank.h"

#include <charconv>

#include "host/text_fit.h"
#include "tables/csv_sheet.h"

namespace tables {

namespace {

int whole_number(const std::string& text, const std::string& file_label, int line, int column) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        bad_cell(file_label, line, column, "not a whole number: " + text);
    return value;
}

struct Columns {
    const CsvSheet& sheet;
    const std::string& file_label;
    std::size_t need(const char* name) const {
        const int c = sheet.column(name);
        if (c < 0) bad_cell(file_label, sheet.header_line, 1, std::string("no column ") + name);
        return static_cast<std::size_t>(c);
    }
};

const std::string& cell(const CsvRecord& r, std::size_t c, const std::string& file_label) {
    if (c >= r.cells.size()) bad_cell(file_label, r.line, static_cast<int>(c) + 1, "the row is short");
    return r.cells[c];
}

}  // namespace

std::vector<BankQuestion> read_bank(const std::string& csv_text, const std::string& file_label) {
    const CsvSheet sheet = parse_csv(csv_text, file_label);
    const Columns cols{sheet, file_label};
    const std::size_t no = cols.need("no"), topic = cols.need("topic"), question = cols.need("question"),
                      answer = cols.need("answer");
    const std::array<std::size_t, 4> choice{cols.need("choice_a"), cols.need("choice_b"), cols.need("choice_c"),
                                            cols.need("choice_d")};
    const int explanation = sheet.column("explanation");
    std::vector<BankQuestion> bank;
    for (const CsvRecord& r : sheet.records) {
        BankQuestion q;
        q.no = whole_number(cell(r, no, file_label), file_label, r.line, static_cast<int>(no) + 1);
        q.topic = cell(r, topic, file_label);
        q.question = cell(r, question, file_label);
        for (std::size_t k = 0; k < 4; ++k) q.choices[k] = cell(r, choice[k], file_label);
        const std::string& letter = cell(r, answer, file_label);
        if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'D')
            bad_cell(file_label, r.line, static_cast<int>(answer) + 1, "the answer is not A, B, C or D");
        q.answer = letter[0] - 'A' + 1;
        if (explanation >= 0 && static_cast<std::size_t>(explanation) < r.cells.size())
            q.explanation = r.cells[static_cast<std::size_t>(explanation)];
        bank.push_back(std::move(q));
    }
    return bank;
}

std::string panel_choice_text(int index, const std::string& choice) {
    return std::string("(") + static_cast<char>('A' + index) + ") " + choice;
}

std::string trimmed_cell(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool question_fits_panel(const std::string& question) {
    return host::text_fits(trimmed_cell(question), kPanelQuestionBox, kPanelQuestionMinSize);
}

bool choice_fits_panel(int index, const std::string& choice) {
    return host::text_fits(panel_choice_text(index, trimmed_cell(choice)), kPanelChoiceBox, kPanelChoiceMinSize);
}

}  // namespace tables
