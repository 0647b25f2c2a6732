/*
 * Runs typed number text through normaliseNumberInput and checks the three things it hands back:
 * the problem found, the plain text, and ok(). Each row gives the raw text, whether the field
 * takes a sign, and the expected pair of text and problem, with refused input expecting empty
 * text. Accepted text is then passed to readNumber, which ties this normaliser to the reader
 * behind the calculations.
 */
#include "common/extension/NumberInput.h"
#include "common/extension/NumberText.h"

#include <QTest>

using vantora::NumberInput;
using vantora::NumberSign;
using Problem = vantora::NumberInput::Problem;

// Qt Test keeps row values by meta type, so the enum is declared here, at global scope and ahead
// of the first addColumn<Problem>.
Q_DECLARE_METATYPE(Problem)

class TestNumberInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalise_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("signedField");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<Problem>("problem");
        const auto ok = Problem::None;
        // Nothing typed is accepted, not refused: the result is empty text with no problem, and
        // blanks, including the ideographic space, count as nothing.
        QTest::addRow("empty") << "" << false << "" << ok;
        QTest::addRow("blank") << " \u3000 " << false << "" << ok;
        QTest::addRow("plain") << "280" << false << "280" << ok;
        // The final zero survives, so the result must stay text throughout; a trip through a
        // double would give 280.5.
        QTest::addRow("decimals kept as typed") << "280.50" << false << "280.50" << ok;
        QTest::addRow("spaces around") << "  12.5\t" << false << "12.5" << ok;
        QTest::addRow("thousands") << "1,000" << false << "1000" << ok;
        QTest::addRow("millions with decimals") << "1,234,567.89" << false << "1234567.89" << ok;
        QTest::addRow("space groups") << "12 345" << false << "12345" << ok;
        QTest::addRow("no-break space groups") << "12\u00a0345" << false << "12345" << ok;
        QTest::addRow("full-width") << "２８０" << false << "280" << ok;
        QTest::addRow("full-width point") << "１２．５" << false << "12.5" << ok;
        QTest::addRow("ideographic point") << "12。5" << false << "12.5" << ok;
        QTest::addRow("full-width comma") << "１，０００" << false << "1000" << ok;
        QTest::addRow("ideographic spaces") << "\u3000２８０\u3000" << false << "280" << ok;
        QTest::addRow("leading point") << ".5" << false << "0.5" << ok;
        QTest::addRow("trailing point") << "5." << false << "5" << ok;
        QTest::addRow("leading zeros") << "007.50" << false << "7.50" << ok;
        QTest::addRow("zero") << "0" << false << "0" << ok;
        QTest::addRow("plus") << "+12" << false << "12" << ok;
        // A zero loses its minus and passes even in an unsigned field, while -12 there is refused
        // as Negative.
        QTest::addRow("minus zero") << "-0" << false << "0" << ok;
        QTest::addRow("negative where signed") << "-3.5" << true << "-3.5" << ok;
        QTest::addRow("full-width minus") << "－１２" << true << "-12" << ok;
        QTest::addRow("space after sign") << "- 12" << true << "-12" << ok;

        QTest::addRow("negative price") << "-12" << false << "" << Problem::Negative;
        // Negative is reported for input that would be a valid number without its sign, here
        // 1,000. Text that is no number stays NotANumber, whatever its sign.
        QTest::addRow("negative grouped") << "-1,000" << false << "" << Problem::Negative;
        QTest::addRow("word") << "abc" << false << "" << Problem::NotANumber;
        QTest::addRow("negative word") << "-abc" << true << "" << Problem::NotANumber;
        QTest::addRow("trailing letters") << "12abc" << false << "" << Problem::NotANumber;
        QTest::addRow("two points") << "1.2.3" << false << "" << Problem::NotANumber;
        // Stricter than readNumber, which takes 1e3 as 1000.
        QTest::addRow("exponent") << "1e3" << false << "" << Problem::NotANumber;
        QTest::addRow("NaN") << "NaN" << true << "" << Problem::NotANumber;
        QTest::addRow("lone sign") << "-" << true << "" << Problem::NotANumber;
        QTest::addRow("lone point") << "." << false << "" << Problem::NotANumber;
        QTest::addRow("two signs") << "--1" << true << "" << Problem::NotANumber;
        QTest::addRow("sign at the end") << "12-" << true << "" << Problem::NotANumber;
        QTest::addRow("currency") << "¥12" << false << "" << Problem::NotANumber;
        // A comma only separates thousands: one digit after it is refused rather than read as 12.5
        // or 125.
        QTest::addRow("decimal comma") << "12,5" << false << "" << Problem::Grouping;
        QTest::addRow("short group") << "1,00" << false << "" << Problem::Grouping;
        QTest::addRow("long first group") << "1234,567" << false << "" << Problem::Grouping;
        QTest::addRow("double separator") << "1,,000" << false << "" << Problem::Grouping;
        QTest::addRow("leading separator") << ",500" << false << "" << Problem::Grouping;
        // Spaces obey the comma's rule: "12 345" has three digits after the gap and passes, "1 2"
        // does not.
        QTest::addRow("inner space") << "1 2" << false << "" << Problem::Grouping;
        QTest::addRow("separator after point") << "1,000.123,4" << false << "" << Problem::Grouping;
    }
    // Every accepted form becomes text the record calculations read as the same number.
    void normalise() {
        QFETCH(QString, typed);
        QFETCH(bool, signedField);
        QFETCH(QString, plain);
        QFETCH(Problem, problem);
        const NumberInput got = vantora::normaliseNumberInput(
            typed, signedField ? NumberSign::Signed : NumberSign::NonNegative);
        QCOMPARE(got.problem, problem);
        QCOMPARE(got.text, plain);
        QCOMPARE(got.ok(), problem == Problem::None);
        // readNumber has no value for empty text, so the accepted blank rows skip this check.
        if (got.ok() && !plain.isEmpty())
            QVERIFY(vantora::readNumber(got.text).has_value());
        // The key is empty exactly when there is no problem, so a new Problem value needs a key of
        // its own and a row above.
        QCOMPARE(vantora::numberProblemKey(problem).isEmpty(), problem == Problem::None);
    }
};

QTEST_APPLESS_MAIN(TestNumberInput)
#include "tst_number_input.moc"
