// Keys, repaints, commits and checks in a full return, each beside what Qt alone takes for the same.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "bench/bench_office.h"
#include "bench/full_return.h"
#include "checks/chk.h"
#include "kernel/catalogue/keyword_dictionary.h"
#include "views/rows/row_layout.h"

namespace korvan::bench {
namespace {

ReturnType TypeOf(const benchmark::State& state) {
    return state.range(0) == 2 ? ReturnType::T2 : ReturnType::T1;
}

// An amount that a full return of the type always shows.
int AmountKeyword(ReturnType type) {
    return type == ReturnType::T2 ? 22050 : 13099;
}

// The full return in a window, with comparison data on most rows, and the entry line on an amount.
class EditingDesk : public BenchDesk {
public:
    explicit EditingDesk(ReturnType type) : BenchDesk(OfficeWith(type), type, Window::Shown) {
        Open(kFullClient);
        FillComparison(doc.taxReturn(), 400);
        doc.Update();
        Settle();
        Select(AmountKeyword(type));
    }

    void Select(int keyword) {
        const int index = *doc.kernel().dictionary().FindKeywordIndex(keyword);
        row_ = doc.rows().FindFirstOfKeyword(index).value();
        doc.ChangeSelectionToKwNo(row_, 1, RowScroll::IntoPlace);
        Settle();
        edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!edit)
            throw std::runtime_error("no entry line on the amount");
    }

    void Reselect() {
        doc.ChangeSelectionToKwNo(row_, 1, RowScroll::IntoPlace);
        Settle();
        edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    }

    QLineEdit* edit = nullptr;

private:
    int row_ = 0;
};

// A digit and then Backspace, so that the text stays as it was; each is painted before the next.
void TypeAndErase(QWidget* target) {
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key_7, '7', {});
    QTest::sendKeyEvent(QTest::Release, target, Qt::Key_7, '7', {});
    QApplication::processEvents();
    QTest::keyClick(target, Qt::Key_Backspace);
    QApplication::processEvents();
}

void KeyInAmountField(benchmark::State& state) {
    EditingDesk desk(TypeOf(state));
    desk.edit->end(false);
    for (auto _ : state)
        TypeAndErase(desk.edit);
    if (!desk.edit->text().endsWith('.') && desk.edit->text().size() < 2)
        state.SkipWithError("the keys did not reach the amount");
    state.SetItemsProcessed(2 * state.iterations());
}

// The same window, with a line edit of the same place, size, font and text as the view's.
void KeyInBareLineEdit(benchmark::State& state) {
    QRect place;
    QFont font;
    QString text;
    {
        const EditingDesk desk(TypeOf(state));
        place = QRect(desk.edit->mapTo(desk.view.get(), QPoint(0, 0)), desk.edit->size());
        font = desk.edit->font();
        text = desk.edit->text();
    }
    QWidget window;
    QLineEdit edit(text, &window);
    edit.setGeometry(place);
    edit.setFont(font);
    window.resize(900, 480);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        throw std::runtime_error("The window did not become active");
    edit.setFocus();
    edit.end(false);
    QApplication::processEvents();
    for (auto _ : state)
        TypeAndErase(&edit);
    state.SetItemsProcessed(2 * state.iterations());
}

// The strings of the rows in sight, where the view draws them.
struct DrawnText {
    QRect frame;
    Qt::Alignment alignment;
    QString text;
};

std::vector<DrawnText> TextsInSight(const EditingDesk& desk) {
    std::vector<DrawnText> texts;
    const RowRange rows = desk.view->visibleRows();
    for (int row = rows.first; row <= rows.last; ++row) {
        const std::optional<_KwRowData_t> data = desk.doc.GetKwRowData(row);
        if (!data)
            continue;
        const RowCells cells = LayoutRow(desk.view->metrics(), *data, desk.view->RowToY(row));
        for (const KwFieldCell* cell :
             {&cells.name, &cells.value, &cells.second, &cells.comparison, &cells.secondComparison})
            if (!cell->text.isEmpty())
                texts.push_back(
                    {cell->frame().translated(-desk.view->scrollPosition()), cell->alignment, cell->text});
    }
    return texts;
}

class BareRows : public QWidget {
public:
    BareRows(std::vector<DrawnText> texts, const QFont& font) : texts_(std::move(texts)) { setFont(font); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        for (const DrawnText& text : texts_)
            painter.drawText(text.frame, static_cast<int>(text.alignment | Qt::AlignVCenter), text.text);
    }

private:
    std::vector<DrawnText> texts_;
};

void RepaintRows(benchmark::State& state) {
    EditingDesk desk(TypeOf(state));
    QWidget* viewport = desk.view->viewport();
    for (auto _ : state)
        viewport->repaint();
}

void RepaintBareStrings(benchmark::State& state) {
    EditingDesk desk(TypeOf(state));
    BareRows bare(TextsInSight(desk), desk.view->font());
    bare.resize(desk.view->viewport()->size());
    bare.show();
    QApplication::processEvents();
    state.counters["strings"] = static_cast<double>(TextsInSight(desk).size());
    desk.view->hide();
    for (auto _ : state)
        bare.repaint();
}

// Two digits over the selected amount and Enter, which commits them, rebuilds the rows and moves on.
void CommitAndRepaint(benchmark::State& state) {
    EditingDesk desk(TypeOf(state));
    const KWT& store = desk.doc.taxReturn().store;
    const int index = *desk.doc.kernel().dictionary().FindKeywordIndex(AmountKeyword(TypeOf(state)));
    int n = 0;
    for (auto _ : state) {
        const auto digit = static_cast<Qt::Key>(Qt::Key_0 + (++n % 10));
        QTest::sendKeyEvent(QTest::Click, desk.edit, Qt::Key_8, '8', {});
        QTest::sendKeyEvent(QTest::Click, desk.edit, digit, QChar('0' + n % 10), {});
        QTest::keyClick(desk.edit, Qt::Key_Return);
        QApplication::processEvents();
        state.PauseTiming();
        if (store.valuesAt(index).main().amount() != 80 + n % 10)
            state.SkipWithError("the amount was not committed");
        desk.Reselect();
        state.ResumeTiming();
    }
}

void AllChecks(benchmark::State& state) {
    EditingDesk desk(TypeOf(state));
    Chk& checker = *desk.doc.GetDataChecker(true);
    for (auto _ : state)
        checker.Run();
}

// In one process the kernel and fonts are shared, so the figures run for each type side by side.
void ForEachType(benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(KeyInAmountField)->Apply(ForEachType);
BENCHMARK(KeyInBareLineEdit)->Apply(ForEachType);
BENCHMARK(RepaintRows)->Apply(ForEachType);
BENCHMARK(RepaintBareStrings)->Apply(ForEachType);
BENCHMARK(CommitAndRepaint)->Apply(ForEachType);
BENCHMARK(AllChecks)->Apply(ForEachType);

}  // namespace korvan::bench
