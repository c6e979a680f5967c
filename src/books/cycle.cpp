/*
 * Derives a month's accounting cycle from a case: ledgers, trial balances, adjusting entries,
 * worksheet, closing entries and the three statements. derive() runs the stages in order and keeps
 * three successive copies of the ledgers (unadjusted, adjusted, closed), so that each later figure
 * can read the stage it belongs to. Balances are signed, debit positive and credit negative, until
 * a column or a text needs the side. check_case() runs the same derivation and compares figures
 * that were reached by different paths. The functions at the end explain single entries in words
 * and find their ledger rows again by memo and entry number.
 */
#include "books/cycle.h"

#include <algorithm>
#include <optional>
#include <set>

namespace books {

namespace {

// With this sign the lines of a balanced entry sum to 0, and adding a posting to a balance needs
// no case for the side.
Money signed_amount(const Posting& p) { return p.side == Side::Debit ? p.amount : -p.amount; }

// The ledgers of the chart, opening balances posted.
std::vector<Ledger> open_ledgers(const Case& c) {
    std::vector<Ledger> ledgers;
    // One ledger per chart account, in chart order; the trial balances and statement sections walk
    // the ledgers and so inherit that order.
    for (const ChartAccount& a : c.chart) ledgers.push_back({a.name, {}, 0, 0});
    for (const Posting& p : c.opening)
        for (Ledger& l : ledgers)
            if (l.account == p.account) {
                (p.side == Side::Debit ? l.debits : l.credits) += p.amount;
                // The row's running balance is the posting itself, which holds because an account
                // has at most one opening posting. Page and entry number are 0, as no journal
                // entry stands behind it.
                l.rows.push_back({c.month, 1, "期初餘額", 0, 0, p.side, p.amount, signed_amount(p)});
            }
    return ledgers;
}

// An empty memo puts each entry's own text on the row, as for the journal; a given memo marks all
// rows of the batch. A posting whose account has no ledger is not recorded anywhere, which then
// shows up as a trial balance that does not balance.
void post(std::vector<Ledger>& ledgers, const std::vector<Entry>& entries, const std::string& memo) {
    for (const Entry& e : entries)
        for (const Posting& p : e.lines)
            for (Ledger& l : ledgers)
                if (l.account == p.account) {
                    (p.side == Side::Debit ? l.debits : l.credits) += p.amount;
                    // The totals are raised before this row is written, so the balance on the row
                    // already includes the posting; adjustment_basis() relies on that when it
                    // works backwards.
                    l.rows.push_back({e.month, e.day, memo.empty() ? e.text : memo, e.page, e.no, p.side, p.amount, l.balance()});
                }
}

// Puts each balance in the column of its sign: −3,000 becomes 3,000 in the credit column. Accounts
// at zero get no row, so a search of the rows finds open balances alone.
TrialBalance balances(const std::vector<Ledger>& ledgers) {
    TrialBalance tb;
    for (const Ledger& l : ledgers) {
        const Money b = l.balance();
        if (b == 0) continue;
        tb.rows.push_back({l.account, b > 0 ? b : 0, b < 0 ? -b : 0});
        tb.debit_total += b > 0 ? b : 0;
        tb.credit_total += b < 0 ? -b : 0;
    }
    return tb;
}

TrialBalance totals(const std::vector<Ledger>& ledgers) {
    TrialBalance tb;
    for (const Ledger& l : ledgers) {
        // Leaves out untouched accounts only. One with 5,000 on both sides has a row here though
        // its balance is zero and balances() omits it.
        if (l.debits == 0 && l.credits == 0) continue;
        tb.rows.push_back({l.account, l.debits, l.credits});
        tb.debit_total += l.debits;
        tb.credit_total += l.credits;
    }
    return tb;
}

// Gives 0 for an account without a ledger as well, so callers may ask for accounts that a chart
// need not contain.
Money balance_of(const std::vector<Ledger>& ledgers, const std::string& account) {
    for (const Ledger& l : ledgers)
        if (l.account == account) return l.balance();
    return 0;
}

// The adjusting entries of the facts, in their order; running balances follow each one.
std::vector<Entry> adjust(const Case& c, const std::vector<Ledger>& ledgers, std::vector<Problem>* problems) {
    // A working copy of the balances that add() keeps current, so a later fact sees what earlier
    // ones did to the same account; the order of the facts therefore matters.
    std::map<std::string, Money> balance;
    for (const Ledger& l : ledgers) balance[l.account] = l.balance();
    auto problem = [&](const Fact& f, const std::string& message) {
        // Without a problem list the refused fact is passed over silently; either way it yields no
        // entry.
        if (problems) problems->push_back({c.file("facts"), f.line, message});
    };
    std::vector<Entry> entries;
    auto add = [&](const Fact& f, std::vector<Posting> lines, const std::string& text) {
        // A zero line says nothing in a journal. If all lines go, there is no entry, and the next
        // one takes the number.
        std::erase_if(lines, [](const Posting& p) { return p.amount == 0; });
        if (lines.empty()) return;
        // Has to come before the lines are moved into the entry below.
        for (const Posting& p : lines) balance[p.account] += signed_amount(p);
        // Numbers restart at 1 for the adjustments and have no gaps for refused facts. The fact's
        // file row is kept as the entry's line, by which adjustment_basis() finds the fact again;
        // the page is filled in later by number_pages().
        entries.push_back({static_cast<int>(entries.size()) + 1, c.month, c.last_day(), text.empty() ? f.text : text,
                           std::move(lines), f.line, 0});
    };
    // Moves the real account to `target` (its normal-side balance), the difference to the nominal one.
    auto bring_to = [&](const Fact& f, Money target) {
        // The fact's account must be in the chart, since the pointer is used unchecked;
        // read_case() refuses others.
        const ChartAccount& real = *c.account(f.account);
        // Turns the signed balance into one on the account's normal side, so assets and
        // liabilities share the arithmetic. Unearned revenue at −10,000 reads as 10,000; with a
        // target of 4,000 the change is −6,000, which debits the liability and credits the
        // revenue.
        const Money now = real.normal == Side::Debit ? balance[f.account] : -balance[f.account];
        const Money change = target - now;  // on the real account's normal side
        if (target < 0) return problem(f, "期末餘額不能是負數");
        // No change is reported rather than ignored, because the fact would otherwise stand in the
        // case without an entry.
        if (change == 0) return problem(f, "「" + f.account + "」的帳上餘額已是 " + format_money(target) + "，不必調整：請刪去這一列");
        // An increase goes on the normal side, a decrease on the opposite one. A prepaid asset at
        // 12,000 with 9,000 left is credited 3,000, and its expense is debited 3,000.
        const Side real_side = change > 0 ? real.normal : (real.normal == Side::Debit ? Side::Credit : Side::Debit);
        const Side other = real_side == Side::Debit ? Side::Credit : Side::Debit;
        const Money amount = change > 0 ? change : -change;
        // The debit line is written first whichever account it falls on, so the two conditions
        // swap the accounts and not the lines.
        add(f, {{real_side == Side::Debit ? f.account : f.against, Side::Debit, amount},
                {other == Side::Credit ? f.against : f.account, Side::Credit, amount}}, "");
    };
    for (const Fact& f : c.facts) {
        switch (f.kind) {
        case FactKind::AccruedExpense: add(f, {{f.against, Side::Debit, f.amount}, {f.account, Side::Credit, f.amount}}, ""); break;
        case FactKind::AccruedRevenue: add(f, {{f.account, Side::Debit, f.amount}, {f.against, Side::Credit, f.amount}}, ""); break;
        case FactKind::Prepaid:
        case FactKind::Supplies:
            if (f.measure == "已耗用") {
                // Using up the whole balance is allowed and leaves the account at 0; one dollar
                // more would turn the asset into a credit balance.
                if (f.amount > balance[f.account])
                    problem(f, "已耗用 " + format_money(f.amount) + " 超過「" + f.account + "」的帳上餘額 " + format_money(balance[f.account]));
                else add(f, {{f.against, Side::Debit, f.amount}, {f.account, Side::Credit, f.amount}}, "");
            } else bring_to(f, f.amount);
            break;
        case FactKind::Unearned:
            if (f.measure == "已實現") {
                // The liability's balance is negative here, so it is negated before the comparison
                // with the amount earned.
                if (f.amount > -balance[f.account])
                    problem(f, "已實現 " + format_money(f.amount) + " 超過「" + f.account + "」的帳上餘額 " + format_money(-balance[f.account]));
                else add(f, {{f.account, Side::Debit, f.amount}, {f.against, Side::Credit, f.amount}}, "");
            } else bring_to(f, f.amount);
            break;
        case FactKind::Depreciation: {
            Money amount = f.amount;
            if (f.measure == "直線法") {
                const Money cost = balance[f.asset];
                // Multiplies by the months before dividing, so the whole-dollar test applies to
                // the final amount alone. Cost 120,000, residual 12,000 and 1 month give 108,000;
                // a life of 5 years gives 60 months and an entry of 1,800.
                const Money base = (cost - f.residual) * f.months;
                // The months in the whole life, computed in 64 bits. The life must be above zero,
                // as this is the divisor below.
                const Money per = static_cast<Money>(f.life) * 12;
                // Equal cost and residual are refused too, since nothing would be left to
                // depreciate.
                if (cost <= f.residual) {
                    problem(f, "「" + f.asset + "」的成本 " + format_money(cost) + " 不大於殘值，無法提列折舊");
                    break;
                }
                // Refused instead of rounded: every amount in the books is a whole dollar, and a
                // player's answer must have one exact value.
                if (base % per != 0) {
                    problem(f, "折舊（" + format_money(cost) + "－" + format_money(f.residual) + "）÷" + std::to_string(f.life) + "年×" +
                                   std::to_string(f.months) + "/12 不是整數元：請調整成本、殘值或年限");
                    break;
                }
                amount = base / per;
            }
            add(f, {{f.against, Side::Debit, amount}, {f.account, Side::Credit, amount}}, "");
            break;
        }
        case FactKind::BadDebt: {
            const Money receivable = balance[f.asset];
            if (receivable <= 0) {
                problem(f, "「" + f.asset + "」沒有借方餘額，無法提列呆帳");
                break;
            }
            // The amount is in hundredths of a per cent, hence 10000. A receivable of 200,000 at
            // 250 (2.5 %) needs an allowance of exactly 5,000.
            if (receivable * f.amount % 10000 != 0) {
                problem(f, "「" + f.asset + "」" + format_money(receivable) + " 的百分比不是整數元：請調整百分比或帳款");
                break;
            }
            const Money needed = receivable * f.amount / 10000;
            // The allowance as a credit. A debit balance of 800 gives −800, so reaching 5,000 then
            // takes 5,800.
            const Money have = -balance[f.account];
            if (needed <= have) {
                problem(f, "備抵損失應有 " + format_money(needed) + "，帳上已有 " + format_money(have) + "：不必再提列（迴轉不在本遊戲的科目裡）");
                break;
            }
            // Only the shortfall is recorded: with 5,000 needed and 1,200 already there, the entry
            // is for 3,800.
            add(f, {{f.against, Side::Debit, needed - have}, {f.account, Side::Credit, needed - have}}, "");
            break;
        }
        case FactKind::Inventory: {
            // The adjusting method: the beginning goods and the purchases go into 銷貨成本, then the
            // ending goods and the purchase contras come back out of it.
            std::vector<Posting> in{{"銷貨成本", Side::Debit, 0}};
            // The cost line at the front grows with each account moved, so the entry balances by
            // construction. Beginning goods 20,000, purchases 60,000 and freight 2,000 debit
            // 82,000. Accounts missing from the chart or without a debit balance are passed over.
            for (const char* a : {"存貨", "進貨", "進貨運費"})
                if (c.account(a) && balance[a] > 0) in.push_back({a, Side::Credit, balance[a]}), in[0].amount += balance[a];
            std::vector<Posting> out;
            Money back = 0;
            if (f.amount > 0) out.push_back({"存貨", Side::Debit, f.amount}), back += f.amount;
            // The purchase contras carry credit balances, so they are debited to bring them to
            // zero. With ending goods of 15,000 and returns of 3,000, 18,000 comes back out and
            // 64,000 stays in the cost.
            for (const char* a : {"進貨退出", "進貨折讓", "進貨折扣"})
                if (c.account(a) && balance[a] < 0) out.push_back({a, Side::Debit, -balance[a]}), back += -balance[a];
            out.push_back({"銷貨成本", Side::Credit, back});
            // Both entries carry the same fact's row. With no goods and no purchases this one
            // consists of a zero line and is dropped by add().
            add(f, in, "將期初存貨與本期進貨轉入銷貨成本");
            add(f, out, "期末存貨 " + format_money(f.amount) + "，並將進貨的減項自銷貨成本轉出");
            break;
        }
        }
    }
    return entries;
}

Worksheet lay_out(const Case& c, const std::vector<Ledger>& before, const std::vector<Entry>& adjustments,
                  const std::vector<Ledger>& after) {
    Worksheet w;
    // Finds the account's row or appends it. The reference points into the vector and may be
    // invalid after the next append, so callers use it at once.
    auto row_of = [&](const std::string& account) -> WorksheetRow& {
        for (WorksheetRow& r : w.rows)
            if (r.account == account) return r;
        w.rows.push_back({account, {}});
        return w.rows.back();
    };
    // Accounts with a trial balance come first in chart order; accounts that only an adjustment
    // opens follow in the order they are met.
    for (const Ledger& l : before) {
        const Money b = l.balance();
        if (b == 0) continue;
        WorksheetRow& r = row_of(l.account);
        r[b > 0 ? Column::TrialDebit : Column::TrialCredit] = b > 0 ? b : -b;
    }
    // Amounts are added up because several adjustments can hit one account. The inventory account
    // may show 20,000 in the credit and 15,000 in the debit column, and the two are not netted.
    for (const Entry& e : adjustments)
        for (const Posting& p : e.lines) row_of(p.account)[p.side == Side::Debit ? Column::AdjustDebit : Column::AdjustCredit] += p.amount;
    for (WorksheetRow& r : w.rows) {
        // Taken from the adjusted ledger and not added across the row, so the later column checks
        // compare two separate workings.
        const Money b = balance_of(after, r.account);
        const ChartAccount& a = *c.account(r.account);
        // Revenue and expense go to the income statement columns, all else to the balance sheet
        // columns; an adjusted balance lands in exactly one of the two pairs.
        const bool nominal = a.category == "收入" || a.category == "費用";
        if (b > 0) r[Column::AdjustedDebit] = b, r[nominal ? Column::IncomeDebit : Column::BalanceDebit] = b;
        if (b < 0) r[Column::AdjustedCredit] = -b, r[nominal ? Column::IncomeCredit : Column::BalanceCredit] = -b;
        for (int k = 0; k < kColumns; ++k) w.totals.cells[k] += r.cells[k];
    }
    w.totals.account = "合計";
    w.net.account = "本期損益";
    // The net line balances both pairs at once. Revenue 50,000 against expenses 42,000 leaves
    // 8,000, placed in the income debit and balance sheet credit columns; a loss goes in the
    // opposite two.
    const Money net = w.totals[Column::IncomeCredit] - w.totals[Column::IncomeDebit];
    if (net >= 0) w.net[Column::IncomeDebit] = net, w.net[Column::BalanceCredit] = net;
    else w.net[Column::IncomeCredit] = -net, w.net[Column::BalanceDebit] = -net;
    w.final_totals = w.totals;
    w.final_totals.account = "總計";
    // Relies on the income statement and balance sheet columns being the last ones of Column.
    for (int k = static_cast<int>(Column::IncomeDebit); k < kColumns; ++k) w.final_totals.cells[k] += w.net.cells[k];
    return w;
}

std::vector<Entry> close(const Case& c, const std::vector<Ledger>& ledgers) {
    std::vector<Entry> entries;
    auto add = [&](std::vector<Posting> lines, const std::string& text) {
        // Zero lines go first, then anything with fewer than two lines is no entry. So a category
        // without balances, or a net income of 0, leaves no closing entry and no gap in the
        // numbers.
        std::erase_if(lines, [](const Posting& p) { return p.amount == 0; });
        if (lines.size() < 2) return;
        entries.push_back({static_cast<int>(entries.size()) + 1, c.month, c.last_day(), text, std::move(lines), 0, 0});
    };
    // Closes every account of the category into 本期損益, which takes the difference.
    auto close_category = [&](const std::string& category, const std::string& text) {
        // An account is closed by the opposite of its balance: a credit balance of 50,000 is
        // debited 50,000. Contra accounts of the category are closed in the same entry, on their
        // own opposite side.
        std::vector<Posting> debits, credits;
        Money net = 0;
        for (const Ledger& l : ledgers) {
            const ChartAccount& a = *c.account(l.account);
            const Money b = l.balance();
            if (a.category != category || b == 0) continue;
            (b > 0 ? credits : debits).push_back({l.account, b > 0 ? Side::Credit : Side::Debit, b > 0 ? b : -b});
            // Signed like the balances: a surplus of debits is positive. Revenue therefore returns
            // a negative figure and expense a positive one.
            net += b;
        }
        (net > 0 ? debits : credits).push_back({"本期損益", net > 0 ? Side::Debit : Side::Credit, net > 0 ? net : -net});
        if (category == "費用") std::rotate(debits.begin(), debits.end() - 1, debits.end());  // 本期損益 first, as written
        debits.insert(debits.end(), credits.begin(), credits.end());
        add(debits, text);
        return net;
    };
    const Money revenue = close_category("收入", "結清收入類科目");
    const Money expense = close_category("費用", "結清費用類科目");
    // Negated because revenue counts as credit: −(−50,000 + 42,000) is a net income of 8,000.
    const Money net_income = -(revenue + expense);
    if (net_income >= 0) add({{"本期損益", Side::Debit, net_income}, {"業主資本", Side::Credit, net_income}}, "本期淨利轉入業主資本");
    else add({{"業主資本", Side::Debit, -net_income}, {"本期損益", Side::Credit, -net_income}}, "本期淨損轉入業主資本");
    // Reads the ledgers as they stood before closing, which is right because the entries above do
    // not touch this account. A debit balance reduces the capital, a credit balance raises it.
    const Money drawings = balance_of(ledgers, "業主往來");
    if (drawings > 0) add({{"業主資本", Side::Debit, drawings}, {"業主往來", Side::Credit, drawings}}, "結清業主往來");
    if (drawings < 0) add({{"業主往來", Side::Debit, -drawings}, {"業主資本", Side::Credit, -drawings}}, "結清業主往來");
    return entries;
}

struct Term {
    std::string label;
    Money amount;  // signed: a deduction is negative
};

// 「銷貨淨額＝銷貨收入 60,000－銷貨退回 3,000＝57,000」: the terms a figure adds, the ones it
// takes away after them; a loss is written as the sum it is, in its own positive figures.
std::string sum_basis(const std::string& label, std::vector<Term> terms, Money result) {
    // For a loss all signs are turned, so revenue 42,000 less expenses 50,000 is written as
    // 50,000－42,000＝8,000; the label says that it is a loss.
    if (result < 0) {
        for (Term& t : terms) t.amount = -t.amount;
        result = -result;
    }
    // Amounts added come before amounts deducted, and the partition is stable so that each group
    // keeps its statement order.
    std::stable_partition(terms.begin(), terms.end(), [](const Term& t) { return t.amount >= 0; });
    auto plain = [](std::string l) {
        // The prefix would repeat the sign that is written between the terms.
        for (const char* prefix : {"減：", "加："})
            if (l.starts_with(prefix)) l.erase(0, std::string(prefix).size());
        return l;
    };
    std::string s = label + "＝";
    for (std::size_t i = 0; i < terms.size(); ++i) {
        // The first term gets a sign only when it is negative, which after the partition means
        // that no term is positive.
        if (i > 0 || terms[i].amount < 0) s += terms[i].amount < 0 ? "－" : "＋";
        s += plain(terms[i].label) + " " + format_money(terms[i].amount < 0 ? -terms[i].amount : terms[i].amount);
    }
    return s + "＝" + format_money(result);
}

Money sum_of(const std::vector<Term>& terms) {
    Money sum = 0;
    for (const Term& t : terms) sum += t.amount;
    return sum;
}

// Collects a statement line by line. item() and total() hand back the line as a Term, so that a
// later total can name it in its basis. Column 2 is the outer one, and check_case() foots it, so
// moving a line to another column changes that check.
struct Builder {
    Statement s;
    void heading(const std::string& label) { s.lines.push_back({label, 0, 0, true, false, ""}); }
    Term item(const std::string& label, Money amount, int column, const std::string& basis) {
        s.lines.push_back({label, amount, column, false, false, basis});
        return {label, amount};
    }
    Term total(const std::string& label, Money amount, int column, const std::vector<Term>& terms) {
        return total(label, amount, column, terms, amount);
    }
    // A total whose terms add up to `sum` (銷貨成本: the goods available less the ending goods,
    // written as a deduction in the outer column).
    Term total(const std::string& label, Money amount, int column, const std::vector<Term>& terms, Money sum) {
        // The printed amount and the sum in the basis may differ in sign: the cost of goods stands
        // as −64,000 in the column while its basis ends in 64,000.
        s.lines.push_back({label, amount, column, false, true, sum_basis(label, terms, sum)});
        return {label, amount};
    }
};

// The adjusted balance of each account of the section, on the section's own side (a contra
// account comes out negative), in chart order.
std::vector<std::pair<std::string, Money>> in_section(const Case& c, const std::vector<Ledger>& ledgers, Section section) {
    std::vector<std::pair<std::string, Money>> out;
    for (const Ledger& l : ledgers) {
        const ChartAccount& a = *c.account(l.account);
        if (section_of(a, c.business) != section || l.balance() == 0) continue;
        // The side comes from the category and not from the account's own normal side; this is
        // what makes a contra negative. An allowance with a credit of 5,000 comes out as −5,000
        // among the assets.
        const bool debit_section = a.category == "資產" || a.category == "費用";
        out.push_back({l.account, debit_section ? l.balance() : -l.balance()});
    }
    return out;
}

std::string deducted(const std::string& account, Money amount) { return (amount < 0 ? "減：" : "") + account; }

// 「「租金支出」調整後餘額 借 8,000」, and what a contra account takes away from.
std::string balance_basis(const Case& c, const std::string& account, Money signed_balance, const char* when) {
    const ChartAccount& a = *c.account(account);
    // Expects the signed ledger balance, not the amount from in_section(), whose sign depends on
    // the section.
    std::string s = "「" + account + "」" + when + "餘額 " + balance_text(signed_balance);
    if (a.contra) s += "，是" + a.category + "的抵銷科目，列為減項";
    return s;
}

// Needs both ledger stages: the adjusting entries empty the purchase accounts into the cost of
// goods, so the goods section reads the unadjusted ledgers and the rest the adjusted ones.
Statement income_statement(const Case& c, const std::vector<Ledger>& unadjusted, const std::vector<Ledger>& adjusted) {
    Builder b;
    b.s.title = "損益表";
    auto adjusted_basis = [&](const std::string& account) { return balance_basis(c, account, balance_of(adjusted, account), "調整後"); };
    b.heading("營業收入");
    std::vector<Term> revenue;
    for (const auto& [account, amount] : in_section(c, adjusted, Section::OperatingRevenue))
        revenue.push_back(b.item(deducted(account, amount), amount, 1, adjusted_basis(account)));
    const Money net_revenue = sum_of(revenue);
    // This holds the latest subtotal, which each following section carries on from.
    Term step = b.total(c.business == Business::Trading ? "銷貨淨額" : "營業收入合計", net_revenue, 2, revenue);
    if (c.business == Business::Trading) {
        b.heading("營業成本");
        const Money beginning = balance_of(unadjusted, "存貨");
        const Term opening = b.item("期初存貨", beginning, 1,
                                    beginning == 0 ? "本月新開業（或上期沒有存貨），期初存貨是 0"
                                                   : "期初存貨是調整前「存貨」的餘額 " + format_money(beginning) + "，即上期期末盤點的存貨");
        std::vector<Term> purchases;
        for (const char* a : {"進貨", "進貨運費", "進貨退出", "進貨折讓", "進貨折扣"}) {
            const Money m = balance_of(unadjusted, a);
            // Skips accounts the chart lacks or that did not move. The balances are signed, so
            // returns, allowances and discounts are negative and need no separate subtraction.
            if (!c.account(a) || m == 0) continue;
            purchases.push_back(b.item(std::string(m < 0 ? "減：" : a == std::string("進貨") ? "本期" : "加：") + a, m, 0,
                                       balance_basis(c, a, m, "調整前") + "（調整分錄把它轉入銷貨成本之前）"));
        }
        const Money net_purchases = sum_of(purchases);
        const Term bought = b.total("進貨淨額", net_purchases, 1, purchases);
        const Term available = b.total("可供銷售商品總額", beginning + net_purchases, 1, {opening, bought});
        // Stays 0 if the case has no inventory fact.
        Money ending = 0;
        for (const Fact& f : c.facts)
            if (f.kind == FactKind::Inventory) ending = f.amount;
        const Term closing = b.item("減：期末存貨", -ending, 1, "期末盤點的存貨 " + format_money(ending) + "，尚未出售，自可供銷售商品總額減除");
        // The same cost as the adjusting entries give, reached another way: 20,000 + 59,000 −
        // 15,000 = 64,000. If the journal posts to the cost account directly, the two part, and
        // check_case() reports it.
        const Money cogs = beginning + net_purchases - ending;
        // Negative in the outer column, so that plain addition down that column gives the net
        // income.
        const Term cost = b.total("銷貨成本", -cogs, 2, {available, closing}, cogs);
        step = b.total("銷貨毛利", net_revenue - cogs, 2, {step, cost});
    }
    b.heading("營業費用");
    std::vector<Term> expenses;
    for (const auto& [account, amount] : in_section(c, adjusted, Section::OperatingExpense))
        expenses.push_back(b.item(account, amount, 1, adjusted_basis(account)));
    const Money expense_sum = sum_of(expenses);
    // Carried as a deduction, like the cost of goods, while its basis shows the positive sum.
    const Term expense_total = b.total("營業費用合計", -expense_sum, 2, expenses, expense_sum);
    const Money operating = step.amount - expense_sum;
    step = b.total(operating >= 0 ? "營業淨利" : "營業淨損", operating, 2, {step, expense_total});
    // Other income and expense are one section: the gains add, the losses (in parentheses) take away.
    std::vector<Term> other;
    for (const auto& [account, amount] : in_section(c, adjusted, Section::OtherRevenue)) other.push_back({account, amount});
    // in_section() gives expenses as positive, so they are negated to stand in one list with the
    // gains.
    for (const auto& [account, amount] : in_section(c, adjusted, Section::OtherExpense)) other.push_back({account, -amount});
    Money net = operating;
    if (!other.empty()) {
        b.heading("營業外收益及費損");
        // The label doubles as the account name for the lookup, so it must stay free of a prefix.
        for (const Term& t : other) b.item(t.label, t.amount, 1, adjusted_basis(t.label));
        const Money sum = sum_of(other);
        const Term other_total = b.total("營業外收益及費損合計", sum, 2, other);
        b.total(operating + sum >= 0 ? "本期淨利" : "本期淨損", operating + sum, 2, {step, other_total});
        net += sum;
    } else {
        // Without other items the net income repeats the operating result, but the line is still
        // written because check_case() looks it up by label.
        b.total(net >= 0 ? "本期淨利" : "本期淨損", net, 2, {step});
    }
    return b.s;
}

Statement equity_statement(const Case& c, Money net_income, const std::vector<Ledger>& adjusted) {
    Builder b;
    b.s.title = "業主權益變動表";
    // Capital is a credit account, so signed amounts are subtracted to make increases positive.
    // Contributions and withdrawals booked to capital during the month are netted: 50,000 in and
    // 10,000 out show as 40,000.
    Money opening = 0, invested = 0;
    for (const Posting& p : c.opening)
        if (p.account == "業主資本") opening -= signed_amount(p);
    for (const Entry& e : c.journal)
        for (const Posting& p : e.lines)
            if (p.account == "業主資本") invested -= signed_amount(p);
    std::vector<Term> terms;
    terms.push_back(b.item("期初業主資本", opening, 1,
                           opening == 0 ? "本月新開業，期初沒有業主資本" : "「業主資本」的期初餘額 " + balance_text(-opening)));
    if (invested != 0)
        terms.push_back(b.item(invested > 0 ? "加：本期增資" : "減：本期減資", invested, 1,
                               std::string("本月日記簿") + (invested > 0 ? "貸記" : "借記") + "「業主資本」合計 " +
                                   format_money(invested > 0 ? invested : -invested) + (invested > 0 ? "，是業主投入的資本" : "")));
    terms.push_back(b.item(net_income >= 0 ? "加：本期淨利" : "減：本期淨損", net_income, 1,
                           std::string("損益表的") + (net_income >= 0 ? "本期淨利 " : "本期淨損 ") +
                               format_money(net_income >= 0 ? net_income : -net_income)));
    // Must come from the ledgers before closing, since the closing entry brings this account to 0.
    // A debit balance is deducted and a credit balance is added.
    const Money drawings = balance_of(adjusted, "業主往來");
    if (drawings != 0)
        terms.push_back(b.item(drawings > 0 ? "減：業主提取" : "加：業主往來貸餘", -drawings, 1,
                               balance_basis(c, "業主往來", drawings, "調整後") +
                                   (drawings > 0 ? "，是業主本期的提取" : "，是業主本期淨投入")));
    // For example 100,000 + 0 + 8,000 − 5,000 gives 103,000. derive() finds this line by its label
    // to pass the figure to the balance sheet.
    b.total("期末業主資本", opening + invested + net_income - drawings, 2, terms);
    return b.s;
}

Statement balance_sheet(const Case& c, const std::vector<Ledger>& closed, Money ending_capital) {
    Builder b;
    b.s.title = "資產負債表";
    // Writes a section with its heading and total and returns the total; a section without
    // balances writes nothing and returns nullopt, which add_up() leaves out.
    auto group = [&](Section section, const std::string& heading, const std::string& total) -> std::optional<Term> {
        const auto items = in_section(c, closed, section);
        if (items.empty()) return std::nullopt;
        b.heading(heading);
        std::vector<Term> terms;
        for (const auto& [account, amount] : items)
            terms.push_back(b.item(deducted(account, amount), amount, 1, balance_basis(c, account, balance_of(closed, account), "結帳後")));
        return b.total(total, sum_of(terms), 2, terms);
    };
    auto add_up = [](const std::vector<std::optional<Term>>& groups) {
        std::vector<Term> terms;
        for (const auto& g : groups)
            if (g) terms.push_back(*g);
        return std::pair{terms, sum_of(terms)};
    };
    b.heading("資產");
    // The order of the lines depends on the braces: elements of a braced list are evaluated left
    // to right, and each group() call appends to the statement. As ordinary function arguments
    // they could run in another order.
    const auto [asset_terms, assets] = add_up({group(Section::CurrentAsset, "流動資產", "流動資產合計"),
                                               group(Section::PlantAsset, "不動產、廠房及設備", "不動產、廠房及設備合計"),
                                               group(Section::OtherAsset, "其他資產", "其他資產合計")});
    b.total("資產總額", assets, 2, asset_terms);
    b.heading("負債");
    const auto [liability_terms, liabilities] = add_up({group(Section::CurrentLiability, "流動負債", "流動負債合計"),
                                                        group(Section::LongTermLiability, "非流動負債", "非流動負債合計")});
    const Term liability_total = b.total("負債總額", liabilities, 2, liability_terms);
    b.heading("業主權益");
    // Taken from the closed ledger, while the equity statement's figure appears only in the basis
    // text; check_case() compares the two.
    const Money capital = -balance_of(closed, "業主資本");
    const Term equity = b.item("業主資本", capital, 2,
                               "結帳後「業主資本」的餘額 " + balance_text(-capital) + "，即業主權益變動表的期末業主資本 " +
                                   format_money(ending_capital));
    b.total("負債及業主權益總額", liabilities + capital, 2, {liability_total, equity});
    return b.s;
}

}  // namespace

const char* column_word(Column column) {
    // Indexed by the enum's value, so the words must stay in the order of Column.
    static const char* const words[] = {"試算表借方", "試算表貸方", "調整借方", "調整貸方", "調整後試算借方",
                                        "調整後試算貸方", "損益表借方", "損益表貸方", "資產負債表借方", "資產負債表貸方"};
    return words[static_cast<int>(column)];
}

// Labels serve as keys: the first line with this label counts, and an unknown label gives 0.
// Renaming a statement line means changing the lookups in derive() and check_case() too.
Money Statement::figure(const std::string& label) const {
    for (const StatementLine& l : lines)
        if (l.label == label) return l.amount;
    return 0;
}

const Ledger* Cycle::ledger(const std::string& account) const {
    for (const Ledger& l : ledgers)
        if (l.account == account) return &l;
    return nullptr;
}

Money balance_after(Money before, Side side, Money amount) { return before + (side == Side::Debit ? amount : -amount); }

std::string balance_text(Money b) {
    if (b == 0) return "0";
    return std::string(b > 0 ? "借 " : "貸 ") + format_money(b > 0 ? b : -b);
}

std::string account_rule(const ChartAccount& a) {
    const char* side = a.normal == Side::Debit ? "借方" : "貸方";
    const char* other = a.normal == Side::Debit ? "貸方" : "借方";
    // A two-way account gets its own wording because its balance cannot be tied to one side.
    if (a.two_way) return a.name + "是" + a.category + "，" + side + "記增加、" + other + "記減少，餘額可能在借方也可能在貸方";
    return a.name + "是" + a.category + (a.contra ? "的抵銷科目" : "") + "，" + side + "記增加，餘額在" + side;
}

Section section_of(const ChartAccount& a, Business business) {
    // Sections are decided by account name within the category. A name in none of these sets falls
    // to the default: current asset, current liability, other revenue or operating expense. A new
    // account of another section therefore has to be listed here.
    static const std::set<std::string> plant{"土地", "房屋及建築", "機器設備", "運輸設備", "辦公設備", "累計折舊"};
    static const std::set<std::string> other_assets{"存出保證金", "商譽", "專利權", "累計攤銷"};
    static const std::set<std::string> long_term{"長期借款", "應付公司債", "應付公司債折價", "存入保證金"};
    static const std::set<std::string> sales{"銷貨收入", "銷貨退回", "銷貨折讓", "銷貨折扣"};
    static const std::set<std::string> fees{"勞務收入", "佣金收入", "手續費收入"};
    static const std::set<std::string> cost{"進貨", "進貨運費", "進貨退出", "進貨折讓", "進貨折扣", "銷貨成本"};
    static const std::set<std::string> other_expense{"利息費用", "兌換損失", "處分投資損失", "處分不動產、廠房及設備損失"};
    if (a.category == "資產") return plant.contains(a.name) ? Section::PlantAsset : other_assets.contains(a.name) ? Section::OtherAsset : Section::CurrentAsset;
    if (a.category == "負債") return long_term.contains(a.name) ? Section::LongTermLiability : Section::CurrentLiability;
    if (a.category == "權益") return Section::Equity;
    // The business decides which revenue is operating: service revenue in a trading business
    // counts as other revenue, and so do sales in a service business.
    if (a.category == "收入")
        return (business == Business::Trading ? sales : fees).contains(a.name) ? Section::OperatingRevenue : Section::OtherRevenue;
    // in_section() is never asked for the cost section; the income statement builds the cost from
    // the goods instead.
    return cost.contains(a.name) ? Section::CostOfGoods : other_expense.contains(a.name) ? Section::OtherExpense : Section::OperatingExpense;
}

// The order of the stages is fixed: each one reads the ledgers that the stage before it posted.
// Problems with the facts go to the list if there is one, and the derivation carries on to the end
// in any case.
Cycle derive(const Case& c, std::vector<Problem>* problems) {
    Cycle y;
    y.ledgers = open_ledgers(c);
    post(y.ledgers, c.journal, "");
    y.trial = balances(y.ledgers);
    y.trial_totals = totals(y.ledgers);
    y.adjustments = adjust(c, y.ledgers, problems);
    // The adjusting entries continue on the journal's last page, below the lines already there:
    // entries of 2 and 3 lines on that page count as 5. The journal's own pages must be numbered
    // before this. The result is passed on as the starting count for the closing entries.
    const int used = c.journal.empty() ? 0 : number_pages(y.adjustments, c.journal.back().page, [&] {
        int lines = 0;
        for (const Entry& e : c.journal)
            if (e.page == c.journal.back().page) lines += static_cast<int>(e.lines.size());
        return lines;
    }());
    // Copied before posting, because the worksheet and the income statement still need the
    // unadjusted ledgers.
    y.adjusted_ledgers = y.ledgers;
    // adjusted_row() searches for this exact memo, as closed_row() does for the closing one.
    post(y.adjusted_ledgers, y.adjustments, "調整分錄");
    y.adjusted = balances(y.adjusted_ledgers);
    y.worksheet = lay_out(c, y.ledgers, y.adjustments, y.adjusted_ledgers);
    // At most one of the two cells is filled, so the difference is the signed result: 8,000 − 0
    // for a profit, 0 − 3,000 for a loss.
    y.net_income = y.worksheet.net[Column::IncomeDebit] - y.worksheet.net[Column::IncomeCredit];
    y.closing = close(c, y.adjusted_ledgers);
    number_pages(y.closing, y.adjustments.empty() ? (c.journal.empty() ? 1 : c.journal.back().page) : y.adjustments.back().page, used);
    y.closed_ledgers = y.adjusted_ledgers;
    post(y.closed_ledgers, y.closing, "結帳分錄");
    y.post_closing = balances(y.closed_ledgers);
    y.income = income_statement(c, y.ledgers, y.adjusted_ledgers);
    y.equity = equity_statement(c, y.net_income, y.adjusted_ledgers);
    y.balance = balance_sheet(c, y.closed_ledgers, y.equity.figure("期末業主資本"));
    return y;
}

// Takes the opening balances from the case but the entries from the caller, so a journal other
// than the case's own can be tried. No adjustments are included.
TrialBalance trial_of(const Case& c, const std::vector<Entry>& journal) {
    std::vector<Ledger> ledgers = open_ledgers(c);
    post(ledgers, journal, "");
    return balances(ledgers);
}

std::vector<Problem> check_case(const Case& c) {
    std::vector<Problem> problems;
    // Problems with single facts come first in the list. The checks below still run after them, so
    // one bad fact may be followed by others that it causes.
    const Cycle y = derive(c, &problems);
    // Row 0 stands for the file as a whole, since a failed total cannot be traced to one row.
    auto whole = [&](const std::string& file, const std::string& message) { problems.push_back({c.file(file), 0, message}); };
    auto balanced = [&](const TrialBalance& tb, const std::string& what) {
        if (tb.debit_total != tb.credit_total)
            whole("journal", what + "借貸不平衡：借方 " + format_money(tb.debit_total) + "，貸方 " + format_money(tb.credit_total));
    };
    balanced(y.trial, "試算表");
    balanced(y.adjusted, "調整後試算表");
    balanced(y.post_closing, "結帳後試算表");
    const Worksheet& w = y.worksheet;
    // Compares the totals after the net line is added; before that the income and balance sheet
    // pairs differ by the net income.
    for (auto [d, cr, what] : {std::tuple{Column::AdjustDebit, Column::AdjustCredit, "工作底稿的調整欄"},
                                std::tuple{Column::IncomeDebit, Column::IncomeCredit, "工作底稿的損益表欄"},
                                std::tuple{Column::BalanceDebit, Column::BalanceCredit, "工作底稿的資產負債表欄"}})
        if (w.final_totals[d] != w.final_totals[cr])
            whole("facts", std::string(what) + "加入本期損益後借貸不平衡：借方 " + format_money(w.final_totals[d]) + "，貸方 " +
                               format_money(w.final_totals[cr]));
    // Rows exist only for balances that are not zero, so finding one of these accounts here is
    // enough.
    for (const TrialRow& r : y.post_closing.rows) {
        const ChartAccount& a = *c.account(r.account);
        if (a.category == "收入" || a.category == "費用" || a.name == "本期損益" || a.name == "業主往來")
            whole("journal", "結帳後「" + r.account + "」仍有餘額：虛帳戶與業主往來都要結清");
    }
    // The statements: the income statement's outer column foots to its net income, which is
    // the worksheet's; the equity statement carries it to the ending capital, which the balance
    // sheet shows; the balance sheet balances.
    Money outer = 0;
    // Subtotals and results are left out, or amounts would count twice. With net sales 60,000,
    // cost −40,000 and expenses −12,000 the column foots to 8,000.
    for (const StatementLine& l : y.income.lines)
        if (l.column == 2 && !l.heading && l.label != "本期淨利" && l.label != "本期淨損" && l.label != "銷貨毛利" &&
            l.label != "營業淨利" && l.label != "營業淨損")
            outer += l.amount;
    // The label follows the worksheet's sign. If the statement came out with the opposite sign,
    // the lookup gives 0 and the comparison below fails.
    const Money stated = y.income.figure(y.net_income >= 0 ? "本期淨利" : "本期淨損");
    if (outer != stated || stated != y.net_income) {
        std::string why = "損益表不平：外欄合計 " + format_money(outer) + "，本期損益 " + format_money(stated) + "，工作底稿 " +
                          format_money(y.net_income);
        // Looks at the unadjusted ledger, where a balance in the cost account was not put there by
        // the adjusting entries. The worksheet includes it and the statement does not, which
        // explains the difference.
        const Ledger* cogs = y.ledger("銷貨成本");
        if (c.business == Business::Trading && cogs && cogs->balance() != 0)
            why += "（日記簿直接記了銷貨成本：定期盤存制平時只記進貨與銷貨收入，銷貨成本在期末調整時才算）";
        whole("journal", why);
    }
    const Money end_capital = y.equity.figure("期末業主資本");
    // Negated since capital is a credit: debit 0 less credit 103,000 becomes 103,000. Without a
    // capital row the figure is 0.
    const Money closed_capital = -[&] {
        for (const TrialRow& r : y.post_closing.rows)
            if (r.account == "業主資本") return r.debit - r.credit;
        return Money{0};
    }();
    if (end_capital != closed_capital)
        whole("journal", "業主權益變動表的期末業主資本 " + format_money(end_capital) + " 與結帳後的業主資本 " + format_money(closed_capital) + " 不符");
    if (y.balance.figure("資產總額") != y.balance.figure("負債及業主權益總額"))
        whole("journal", "資產負債表不平衡：資產總額 " + format_money(y.balance.figure("資產總額")) + "，負債及業主權益總額 " +
                             format_money(y.balance.figure("負債及業主權益總額")));
    return problems;
}

}  // namespace books

namespace books {

// The memo is needed besides the number, because the adjusting entries count from 1 again just as
// the journal may. The pointer leads into the given cycle and lives no longer than it.
const LedgerRow* adjusted_row(const Cycle& y, const Entry& adjustment, const std::string& account) {
    for (const Ledger& l : y.adjusted_ledgers)
        if (l.account == account)
            for (const LedgerRow& r : l.rows)
                if (r.memo == "調整分錄" && r.entry == adjustment.no) return &r;
    return nullptr;
}

// The closed ledgers still hold the adjusting rows, and both kinds of entry count from 1, so the
// memo tells them apart.
const LedgerRow* closed_row(const Cycle& y, const Entry& closing, const std::string& account) {
    for (const Ledger& l : y.closed_ledgers)
        if (l.account == account)
            for (const LedgerRow& r : l.rows)
                if (r.memo == "結帳分錄" && r.entry == closing.no) return &r;
    return nullptr;
}

std::string closing_rule(const Case& c, const Entry& e, const Posting& p) {
    const ChartAccount* a = c.account(p.account);
    const char* side = p.side == Side::Debit ? "借記" : "貸記";
    if (!a) return p.account + "結帳時" + side;
    if (a->name == "本期損益") {
        // The line opposite the income summary tells which closing entry this is: capital means
        // the transfer of the result, a revenue or expense account means the closing of that
        // category.
        const Posting* other = nullptr;
        for (const Posting& q : e.lines)
            if (q.account != "本期損益") other = &q;
        if (other && other->account == "業主資本")
            return std::string("本期") + (p.side == Side::Debit ? "淨利" : "淨損") + "由本期損益" + side + "轉出，" +
                   (p.side == Side::Debit ? "貸記業主資本，業主權益增加" : "借記業主資本，業主權益減少");
        const bool revenue = other && c.account(other->account) && c.account(other->account)->category == "收入";
        return std::string(revenue ? "收入類科目" : "費用類科目") + "結轉的合計 " + format_money(p.amount) + " " + side + "本期損益";
    }
    // Capital appears in two kinds of closing entry; a line for the owner's current account marks
    // the one that closes it, otherwise the entry transfers the profit or loss.
    if (a->name == "業主資本") {
        for (const Posting& q : e.lines)
            if (q.account == "業主往來")
                return std::string("業主往來") + (p.side == Side::Debit ? "借餘（業主提取）結清時轉入業主資本借方，業主權益減少"
                                                                       : "貸餘結清時轉入業主資本貸方，業主權益增加");
        return std::string("本期") + (p.side == Side::Credit ? "淨利轉入業主資本貸方，業主權益增加" : "淨損轉入業主資本借方，業主權益減少");
    }
    if (a->name == "業主往來") return std::string("業主往來") + (p.side == Side::Credit ? "借餘" : "貸餘") + "結帳時" + side + "結清，轉入業主資本";
    const std::string kind = a->category == "收入" ? "收入類科目" : a->category == "費用" ? "費用類科目" : a->category + "類科目";
    if (a->contra) return a->name + "是" + a->category + "的抵銷科目，結帳時" + side + "，轉入本期損益";
    return kind + "結帳時" + side + "，轉入本期損益";
}

std::string closing_basis(const Case& c, const Entry& e) {
    std::string debits, credits;
    for (const Posting& p : e.lines) {
        std::string& side = p.side == Side::Debit ? debits : credits;
        side += (side.empty() ? "" : "、") + p.account + " " + format_money(p.amount);
    }
    // The rule of the line that is not 本期損益 or 業主資本 says what the entry does.
    const Posting* telling = &e.lines.front();
    for (const Posting& p : e.lines)
        if (p.account != "本期損益" && p.account != "業主資本") telling = &p;
    // The transfer of the result has only these two accounts, so the loop above finds nothing to
    // prefer, and the capital line is chosen because it says profit or loss.
    if (e.lines.size() == 2 && std::all_of(e.lines.begin(), e.lines.end(), [](auto& p) { return p.account == "本期損益" || p.account == "業主資本"; }))
        for (const Posting& p : e.lines)
            if (p.account == "業主資本") telling = &p;
    return closing_rule(c, e, *telling) + "：借 " + debits + "；貸 " + credits;
}

std::string adjustment_basis(const Case& c, const Cycle& y, const Entry& e) {
    const Fact* fact = nullptr;
    // Matched by the file row that adjust() stored in the entry; the two inventory entries lead to
    // the same fact. Without a match only the debits and credits are given.
    for (const Fact& f : c.facts)
        if (f.line == e.line) fact = &f;
    std::string debits, credits;
    for (const Posting& p : e.lines) {
        std::string& side = p.side == Side::Debit ? debits : credits;
        side += (side.empty() ? "" : "、") + p.account + " " + format_money(p.amount);
    }
    const std::string lines = "借 " + debits + "；貸 " + credits;
    if (!fact) return lines;
    const Fact& f = *fact;
    // The balance an account stood at when this entry met it, on its normal side.
    auto before = [&](const std::string& account) -> Money {
        const LedgerRow* r = adjusted_row(y, e, account);
        Money b = 0;
        // Takes this posting back out of the balance on its row: an allowance at −5,000 after a
        // credit of 3,800 stood at −1,200, shown as 1,200 on its credit side. An account the entry
        // does not touch, such as the asset's cost, is read from the unadjusted ledger.
        if (r) b = r->balance - (r->side == Side::Debit ? r->amount : -r->amount);
        else if (const Ledger* l = y.ledger(account)) b = l->balance();
        const ChartAccount* a = c.account(account);
        return a && a->normal == Side::Credit ? -b : b;
    };
    const Money amount = e.lines.front().amount;
    std::string why;
    switch (f.kind) {
    case FactKind::AccruedExpense: why = "費用已發生而尚未支付，記費用並記負債「" + f.account + "」"; break;
    case FactKind::AccruedRevenue: why = "收入已賺得而尚未收到，記資產「" + f.account + "」並記收入"; break;
    case FactKind::Prepaid:
    case FactKind::Supplies:
        if (f.measure == "已耗用") why = "已耗用的 " + format_money(f.amount) + " 由資產轉為費用";
        else {
            const Money had = before(f.account);
            // A balance above the target means some was used up; one below it means too much had
            // been expensed, and the difference goes back to the asset.
            why = "「" + f.account + "」帳上 " + format_money(had) + "，期末應有 " + format_money(f.amount) + "，" +
                  (had > f.amount ? "差額 " + format_money(had - f.amount) + " 已耗用，轉為費用"
                                  : "少記的 " + format_money(f.amount - had) + " 自費用轉回資產");
        }
        break;
    case FactKind::Unearned:
        if (f.measure == "已實現") why = "已實現的 " + format_money(f.amount) + " 由負債轉為收入";
        else {
            const Money had = before(f.account);
            why = "「" + f.account + "」帳上 " + format_money(had) + "，期末尚未實現 " + format_money(f.amount) + "，" +
                  (had > f.amount ? "差額 " + format_money(had - f.amount) + " 已實現，轉為收入"
                                  : "多記的收入 " + format_money(f.amount - had) + " 轉為負債");
        }
        break;
    case FactKind::Depreciation:
        if (f.measure == "直線法")
            why = "（成本 " + format_money(before(f.asset)) + "－殘值 " + format_money(f.residual) + "）÷ " + std::to_string(f.life) +
                  " 年 × " + std::to_string(f.months) + "/12 ＝ " + format_money(amount);
        else why = "本期折舊 " + format_money(amount);
        break;
    case FactKind::BadDebt: {
        const Money receivable = before(f.asset);
        const Money needed = receivable * f.amount / 10000;
        std::string percent = std::to_string(f.amount / 100);
        // Writes hundredths of a per cent without trailing zeros: 300 gives 3, 250 gives 2.5 and
        // 205 gives 2.05.
        if (f.amount % 100) percent += "." + std::to_string(f.amount % 100 / 10) + (f.amount % 10 ? std::to_string(f.amount % 10) : "");
        why = "「" + f.asset + "」" + format_money(receivable) + " × " + percent + "% ＝ " + format_money(needed) + "，備抵已有 " +
              format_money(before(f.account)) + "，補提 " + format_money(amount);
        break;
    }
    case FactKind::Inventory:
        // The entry that moves goods into the cost begins with the cost account's debit; the one
        // that takes them out ends with its credit. The order of lines in adjust() is what tells
        // them apart.
        why = e.lines.front().account == "銷貨成本" && e.lines.front().side == Side::Debit
                  ? "定期盤存制以調整分錄算銷貨成本：先把期初存貨、進貨與進貨運費的帳上餘額轉入銷貨成本"
                  : "再把期末存貨 " + format_money(f.amount) + " 記回存貨，進貨的減項自銷貨成本轉出";
        break;
    }
    return why + "：" + lines;
}

}  // namespace books
