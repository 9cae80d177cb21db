/*
 * Checks how MediumCheck::judge decides what to do with an inserted disc for a given number of
 * bytes. The data rows describe discs as plain MediumStatus values, so no drive is needed, and
 * each row names the expected action, whether a capacity warning comes first and whether the disc
 * is ejected. The sizes sit right at the limits, the exact number of free bytes and one more, so a
 * comparison that is off by one shows up. A last test covers the sums on which these decisions
 * rest.
 */
#include "backend/MediumCheck.h"

#include <QTest>

using Action = MediumCheck::Action;
// Both types travel through the data table as columns, and QTest can store and fetch only types
// known to the meta-type system.
Q_DECLARE_METATYPE(MediumCheck::Action)
Q_DECLARE_METATYPE(MediumStatus)

namespace {
constexpr qint64 Block = MediumStatus::BlockSize;
// A 700 MB CD-R: 360,000 blocks.
constexpr qint64 CdBlocks = 360000;

// Sets `present` in each case, so the row without a medium uses a default MediumStatus instead of
// this function.
MediumStatus medium(bool blank, bool writable, bool rewritable, qint64 nextWritable, qint64 freeBlocks)
{
    MediumStatus status;
    status.present = true;
    status.blank = blank;
    status.writable = writable;
    status.rewritable = rewritable;
    status.nextWritableAddress = nextWritable;
    status.freeBlocks = freeBlocks;
    return status;
}
}

class tst_MediumCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One row per case of the check, in the order the check tries them.
    void judge_data()
    {
        QTest::addColumn<MediumStatus>("status");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("capacityWarning");
        QTest::addColumn<bool>("eject");

        const MediumStatus blankCd = medium(true, true, false, 0, CdBlocks);
        // 100,000 blocks are already written, which leaves 260,000 of the 360,000 free. The
        // rewritable twin below has the same numbers, so a differing verdict comes from the
        // erasable flag alone.
        const MediumStatus appendable = medium(false, true, false, 100000, CdBlocks - 100000);
        const MediumStatus appendableRw = medium(false, true, true, 100000, CdBlocks - 100000);
        const MediumStatus fullRw = medium(false, false, true, CdBlocks, 0);
        const MediumStatus closed = medium(false, false, false, CdBlocks, 0);
        const qint64 cdBytes = CdBlocks * Block;
        const qint64 appendFree = (CdBlocks - 100000) * Block;

        QTest::newRow("no medium") << MediumStatus() << qint64(1) << Action::NoMedium << false << true;
        // No written and no free blocks add up to capacity 0. That tells an unusable disc from a
        // full one, which has no free blocks either but does have a capacity.
        QTest::newRow("capacity 0: unsupported") << medium(false, false, false, 0, 0) << qint64(1)
                                                 << Action::Unsupported << false << false;
        QTest::newRow("blank, fits") << blankCd << qint64(1000) << Action::Pass << false << false;
        QTest::newRow("blank, exactly the free bytes") << blankCd << cdBytes << Action::Pass << false << false;
        QTest::newRow("blank, one byte too many") << blankCd << cdBytes + 1 << Action::TooSmall << false << true;
        QTest::newRow("appendable rewritable, fits: ask") << appendableRw << qint64(1000) << Action::AskErase << false << false;
        QTest::newRow("appendable, fits: pass, no question") << appendable << appendFree << Action::Pass << false << false;
        QTest::newRow("appendable rewritable, too little free: erase")
            << appendableRw << appendFree + 1 << Action::EraseForSpace << false << false;
        QTest::newRow("appendable, too little free: too small") << appendable << appendFree + 1 << Action::TooSmall << false << true;
        // One byte more than the whole disc could hold even when empty. The warning is raised on
        // top of the action and does not replace it.
        QTest::newRow("appendable, above capacity: warning, then too small")
            << appendable << cdBytes + 1 << Action::TooSmall << true << true;
        QTest::newRow("appendable rewritable, above capacity: warning, then erase")
            << appendableRw << cdBytes + 1 << Action::EraseForSpace << true << false;
        QTest::newRow("full rewritable: erase") << fullRw << qint64(1000) << Action::EraseFull << false << false;
        QTest::newRow("full rewritable, above capacity: warning, then erase")
            << fullRw << cdBytes + 1 << Action::EraseFull << true << false;
        QTest::newRow("closed, not erasable: message and stop") << closed << qint64(1000) << Action::Closed << false << false;
        // A DVD holds more than the 2 GiB a 32-bit sum can count.
        const MediumStatus blankDvd = medium(true, true, false, 0, 2295104);
        // With 2048-byte blocks this disc holds 4,700,372,992 bytes, so 4,000,000,000 fit and
        // 5,000,000,000 do not. Both totals are beyond 32 bits signed, hence the qint64 casts.
        QTest::newRow("blank DVD, 4 GB fits") << blankDvd << qint64(4000000000) << Action::Pass << false << false;
        QTest::newRow("blank DVD, 5 GB does not") << blankDvd << qint64(5000000000) << Action::TooSmall << false << true;
    }

    void judge()
    {
        QFETCH(MediumStatus, status);
        QFETCH(qint64, total);
        QFETCH(Action, action);
        QFETCH(bool, capacityWarning);
        QFETCH(bool, eject);
        const MediumCheck::Verdict verdict = MediumCheck::judge(status, total);
        QCOMPARE(verdict.action, action);
        QCOMPARE(verdict.capacityWarning, capacityWarning);
        QCOMPARE(verdict.ejectFirst, eject);
    }

    // Capacity is the next writable address plus the free blocks: 100 written and 900 free make
    // 1000. Counting only the free ones would raise the capacity warning too early on a disc
    // already in use.
    void capacityCountsTheWrittenPart()
    {
        const MediumStatus status = medium(false, true, false, 100, 900);
        QCOMPARE(status.freeBytes(), 900 * Block);
        QCOMPARE(status.capacityBytes(), 1000 * Block);
    }
};

QTEST_GUILESS_MAIN(tst_MediumCheck)
#include "tst_MediumCheck.moc"
