// tables/question_bank.cpp — reading the question bank.
#include "tables/question_bank.h"

#include "host/text_fit.h"
#include "tables/csv_sheet.h"

namespace tables {

std::vector<BankQuestion> read_bank(const std::string& csv_text, const std::string& file_label) {
    return read_bank_sheet(parse_csv(csv_text, file_label), file_label);
}

// A tie does not count as longest: widths 2, 4, 4, 1 with answer 2 give false, because the third
// choice is as wide as the key.
bool key_is_longest(const BankQuestion& q) {
    auto width = [](const std::string& text) {
        int w = 0;
        // UTF-8 continuation bytes (10xxxxxx) are skipped, so a character counts once, by its lead
        // byte: ASCII as 1, others as 2. "現金 A" gives 2+2+1+1 = 6.
        for (unsigned char c : trimmed_cell(text))
            if ((c & 0xC0) != 0x80) w += c < 0x80 ? 1 : 2;
        return w;
    };
    // Checked before answer - 1 is used as an index; a default BankQuestion has answer 0.
    if (q.answer < 1 || q.answer > 4) return false;
    const int key = width(q.choices[static_cast<std::size_t>(q.answer - 1)]);
    for (int k = 0; k < 4; ++k)
        if (k != q.answer - 1 && width(q.choices[static_cast<std::size_t>(k)]) >= key) return false;
    return true;
}

std::vector<BankQuestion> read_bank_sheet(const CsvSheet& sheet, const std::string& file_label) {
    std::vector<BankQuestion> bank;
    bank.reserve(sheet.records.size());
    // push_back copies q, which is needed because read_bank_rows refills the same object for the
    // next row.
    read_bank_rows(sheet, file_label, [&](const BankQuestion& q) { bank.push_back(q); });
    return bank;
}

void read_bank_rows(const CsvSheet& sheet, const std::string& file_label,
                    const std::function<void(const BankQuestion&)>& take) {
    const auto need = [&](const char* name) { return sheet.need_column(name, file_label); };
    const std::size_t no = need("no"), topic = need("topic"), question = need("question"), answer = need("answer");
    const std::array<std::size_t, 4> choice{need("choice_a"), need("choice_b"), need("choice_c"), need("choice_d")};
    // Looked up with column(), which gives a negative index for an absent name, since this column
    // may be missing.
    const int explanation = sheet.column("explanation");
    BankQuestion q;
    for (const CsvRecord& r : sheet.records) {
        // Column indexes count from 0, while the column passed for messages counts from 1.
        q.no = whole_number_cell(cell_of(r, no, file_label), file_label, r.line, static_cast<int>(no) + 1);
        q.topic = cell_of(r, topic, file_label);
        q.question = cell_of(r, question, file_label);
        for (std::size_t k = 0; k < 4; ++k) q.choices[k] = cell_of(r, choice[k], file_label);
        const std::string_view letter = cell_of(r, answer, file_label);
        // The size is tested first, so an empty cell is not indexed. "A" becomes 1 and "D" becomes
        // 4; "a" and " A" are rejected.
        if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'D')
            bad_cell(file_label, r.line, static_cast<int>(answer) + 1, "the answer is not A, B, C or D",
                     "答案 answer 必須是 A、B、C、D 其中一個字母");
        q.answer = letter[0] - 'A' + 1;
        // Assigned on every row, even when the column or the cell is absent, so the previous row's
        // explanation does not carry over.
        q.explanation = explanation >= 0 && static_cast<std::size_t>(explanation) < r.cells.size()
                            ? r.cells[static_cast<std::size_t>(explanation)]
                            : std::string_view();
        take(q);
    }
}

std::string panel_choice_text(int index, const std::string& choice) {
    return std::string("(") + static_cast<char>('A' + index) + ") " + choice;
}

// Text of nothing but blanks gives an empty string. For " ab " the first kept index is 1 and the
// last is 2, so the length is 2 - 1 + 1 = 2.
std::string trimmed_cell(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool question_fits_panel(const std::string& question) {
    return host::text_fits(trimmed_cell(question), kPanelQuestionBox, kPanelQuestionMinSize);
}

// The "(A) " prefix is added after trimming and takes up part of the box.
bool choice_fits_panel(int index, const std::string& choice) {
    return host::text_fits(panel_choice_text(index, trimmed_cell(choice)), kPanelChoiceBox, kPanelChoiceMinSize);
}

}  // namespace tables
