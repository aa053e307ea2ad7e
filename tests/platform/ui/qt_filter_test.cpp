/*
 * Runs pipe-separated dialog filters through ToQtFilter, one data row per input shape, and checks
 * both the Qt filter string and the entry count.
 */
#include <QtTest>

#include "platform/qt/qt_platform.h"

class QtFilterTest : public QObject {
    Q_OBJECT
  private slots:
    void pipeFiltersBecomeQtFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");
        QTest::newRow("pattern added") << "Besedilo|*.txt" << "Besedilo (*.txt)" << 1;
        QTest::newRow("pattern already named") << "Votlinarji (*.kvx)|*.kvx" << "Votlinarji (*.kvx)" << 1;
        // Qt separates the patterns of one entry by spaces, so the semicolon must go.
        QTest::newRow("several patterns") << "Slike|*.bmp;*.jpg" << "Slike (*.bmp *.jpg)" << 1;
        QTest::newRow("two entries") << "A (*.a)|*.a|B|*.b" << "A (*.a);;B (*.b)" << 2;
        // Three parts make one pair; the unpaired "B" is neither output nor counted.
        QTest::newRow("odd part left over") << "A|*.a|B" << "A (*.a)" << 1;
    }
    void pipeFiltersBecomeQtFilters() {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QFETCH(int, count);
        // No row expects -1, so a count left unwritten fails.
        int n = -1;
        QCOMPARE(vl::ToQtFilter(vl::S(filter), &n), expected);
        QCOMPARE(n, count);
    }
};

QTEST_MAIN(QtFilterTest)
#include "qt_filter_test.moc"
