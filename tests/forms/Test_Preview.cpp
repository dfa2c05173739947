// The preview window: generation at the first focus of the page field (again on every
// showing), page tracking, the page field's key table, the zoom list, the context menu's
// shortcuts and printing; and the screen preview device that shows a generated document
// in it. Every test drives the modal window from the modal responder, which closes the
// window on every path.
#include "QtTestEnvironment.h"

#include "forms/ScreenPreviewDevice.h"
#include "forms/U_Preview.h"
#include "format/FormatSettings.h"
#include "printer/PrinterDevice.h"
#include "report/Report.h"
#include "ui/Modal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using report::Report;

namespace {

// A report of `rows` rows, one 6 mm row each, with a page header and page numbers.
struct SampleReport {
    explicit SampleReport(int rows, const QString& title = QStringLiteral("Relatório de Teste"))
        : data({QStringLiteral("N")}) {
        for (int i = 1; i <= rows; ++i) data.addRow({double(i)});
        report.setPipeline(&data);
        report.pageHeader().setHeight(10);
        report.pageHeader().add<report::Label>("lblTitulo", QRectF(0, 2, 120, 6), title);
        report.detail().setHeight(6);
        report.detail().add<report::DataField>("fldN", QRectF(0, 1, 40, 4), QStringLiteral("N"));
        report.pageFooter().setHeight(6);
        report.pageFooter().add<report::SystemVariable>("varPagina", QRectF(0, 1, 40, 4), report::SystemVariable::Kind::PageNumber);
        report.setBeforePrint([this] { ++generations; });
    }
    report::TablePipeline data;
    Report report;
    int generations = 0;
};

class Preview : public ::testing::Test {
protected:
    void SetUp() override { formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void TearDown() override {
        report::setPrintDialogHandler({});
        formatting::pinLocale(std::nullopt);
    }

    // Shows the preview of `r` modally and runs `checks` inside its loop, once it is active.
    void run(TF_Preview& preview, Report& r, const std::function<void(TF_Preview&)>& checks) {
        bool ran = false;
        ui::ModalResponderScope scope([&](QDialog& dialog) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            QApplication::processEvents();
            ran = true;
            checks(preview);
        });
        preview.Execute(&r);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(preview.isVisible());
    }
};

// The window's own texts: captions, hints, the zoom items and the context menu with its
// shortcuts, in their order.
TEST_F(Preview, ComponentsCarryTheirTextsAndShortcuts) {
    TF_Preview p;
    struct TextCase { QWidget* widget; const char* caption; const char* hint; };
    const TextCase texts[] = {
        {p.B_Sair, "&Sair", "Fechar a janela"},
        {p.B_Imprime, "&Imprime", "Imprimir o relatório"},
        {p.SpeedButton3, "", "Primeira página"},
        {p.SpeedButton4, "", "Página anterior"},
        {p.NumEdit1, nullptr, "Ir para a página ..."},
        {p.SpeedButton5, "", "Próxima página"},
        {p.SpeedButton6, "", "Última página"},
        {p.AdrockComboBox1, nullptr, "Zoom"},
    };
    for (const TextCase& c : texts) {
        const std::string name = c.widget->objectName().toStdString();
        if (c.caption) {
            EXPECT_EQ(static_cast<QAbstractButton*>(c.widget)->text(), QString::fromUtf8(c.caption)) << name;
        }
        EXPECT_EQ(c.widget->toolTip(), QString::fromUtf8(c.hint)) << name;
    }
    EXPECT_EQ(p.windowTitle(), "Visualização");
    EXPECT_EQ(p.L_Status->text(), "...");
    EXPECT_EQ(p.NumEdit1->Value(), 1);
    p.NumEdit1->setValue(1234);   // no decimals, thousands separator shown outside editing
    EXPECT_EQ(p.NumEdit1->DisplayForm(), "1.234");
    EXPECT_EQ(p.NumEdit1->size(), QSize(34, 24));
    EXPECT_EQ(p.AdrockComboBox1->width(), 124);
    EXPECT_FALSE(p.AdrockComboBox1->isEditable());

    QStringList zoom;
    for (int i = 0; i < p.AdrockComboBox1->count(); ++i) zoom << p.AdrockComboBox1->itemText(i);
    EXPECT_EQ(zoom, QStringList({"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%", "75%",
                                 "100%", "150%"}));

    struct MenuCase { const char* name; const char* caption; QKeySequence shortcut; };
    const MenuCase menu[] = {
        {"Imprime1", "Imprime", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"", "", QKeySequence()},
        {"Irparapgina1", "Ir para página ...", QKeySequence(Qt::CTRL | Qt::Key_G)},
        {"Zoom1", "Zoom", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"", "", QKeySequence()},
        {"Sair1", "Sair", QKeySequence(Qt::Key_Escape)},
    };
    const QList<QAction*> actions = p.PopupMenu1->actions();
    ASSERT_EQ(actions.size(), int(std::size(menu)));
    for (int i = 0; i < actions.size(); ++i) {
        const MenuCase& c = menu[i];
        EXPECT_EQ(actions[i]->isSeparator(), !*c.name) << i;
        if (!*c.name) continue;
        EXPECT_EQ(actions[i]->objectName(), c.name);
        EXPECT_EQ(actions[i]->text(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(actions[i]->shortcut(), c.shortcut) << c.name;
    }
}

TEST_F(Preview, ShowingGeneratesAtTheFirstFocusOfThePageField) {
    SampleReport sample(120);
    TF_Preview preview;
    run(preview, sample.report, [&](TF_Preview& p) {
        EXPECT_EQ(p.windowTitle(), "Visualização");
        EXPECT_TRUE(p.executed());
        EXPECT_EQ(sample.generations, 1);
        EXPECT_EQ(QApplication::focusWidget(), p.NumEdit1);
        const int pages = p.ppViewer1->pageCount();
        ASSERT_GE(pages, 3);
        EXPECT_EQ(p.NumEdit1->Value(), 1);
        EXPECT_EQ(p.L_Status->text(), QStringLiteral("Página 1 de %1").arg(pages));
        EXPECT_EQ(p.AdrockComboBox1->currentIndex(), 0);
        // Focus leaving and coming back does not generate again.
        p.AdrockComboBox1->setFocus();
        p.NumEdit1->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(sample.generations, 1);
        // Page tracking: the buttons move, the field and the status follow.
        p.SpeedButton6->Click();
        EXPECT_EQ(p.NumEdit1->Value(), pages);
        EXPECT_EQ(p.L_Status->text(), QStringLiteral("Página %1 de %1").arg(pages));
        p.SpeedButton4->Click();
        EXPECT_EQ(p.NumEdit1->Value(), pages - 1);
        p.SpeedButton3->Click();
        EXPECT_EQ(p.ppViewer1->absolutePageNo(), 1);
        p.SpeedButton5->Click();
        EXPECT_EQ(p.ppViewer1->absolutePageNo(), 2);
        QTest::keyClick(p.NumEdit1, Qt::Key_Escape);   // Esc closes the window
    });
}

TEST_F(Preview, ShowingTwiceGeneratesTheNewReport) {
    SampleReport first(120), second(20, QStringLiteral("Segundo"));
    TF_Preview preview;
    int firstPages = 0;
    run(preview, first.report, [&](TF_Preview& p) { firstPages = p.ppViewer1->pageCount(); });
    run(preview, second.report, [&](TF_Preview& p) {
        EXPECT_TRUE(p.executed());
        EXPECT_EQ(p.ppViewer1->pageCount(), 1);
        EXPECT_EQ(p.ppViewer1->document()->pages[0].items[0].text, "Segundo");
    });
    EXPECT_GT(firstPages, 1);
    EXPECT_EQ(first.generations, 1);
    EXPECT_EQ(second.generations, 1);
}

struct KeyCase {
    const char* name;
    int startPage;                 // 0: last page
    const char* startPosition;     // "top", "bottom" or "middle"
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int expectedPage;              // 0: last page
    const char* expectedPosition;  // "top", "bottom", "middle", "+10", "-10", "+1", "-1"
};

TEST_F(Preview, PageFieldKeyTable) {
    const KeyCase cases[] = {
        {"page_down_scrolls", 1, "top", Qt::Key_PageDown, Qt::NoModifier, 1, "+10"},
        {"page_down_at_bottom_next_page", 1, "bottom", Qt::Key_PageDown, Qt::NoModifier, 2, "top"},
        {"page_down_at_end_stays", 0, "bottom", Qt::Key_PageDown, Qt::NoModifier, 0, "top"},
        {"page_up_scrolls", 2, "bottom", Qt::Key_PageUp, Qt::NoModifier, 2, "-10"},
        {"page_up_at_top_prior_page", 2, "top", Qt::Key_PageUp, Qt::NoModifier, 1, "bottom"},
        {"page_up_at_start_stays", 1, "top", Qt::Key_PageUp, Qt::ShiftModifier, 1, "bottom"},
        {"ctrl_home_first_page", 3, "middle", Qt::Key_Home, Qt::ControlModifier, 1, "top"},
        {"ctrl_shift_home_top_of_page", 3, "middle", Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, 3, "top"},
        {"home_top_of_page", 2, "middle", Qt::Key_Home, Qt::NoModifier, 2, "top"},
        {"ctrl_end_last_page", 1, "top", Qt::Key_End, Qt::ControlModifier, 0, "top"},
        {"ctrl_alt_end_bottom", 1, "top", Qt::Key_End, Qt::ControlModifier | Qt::AltModifier, 1, "bottom"},
        {"end_bottom", 2, "top", Qt::Key_End, Qt::NoModifier, 2, "bottom"},
        {"down_one_step", 1, "middle", Qt::Key_Down, Qt::NoModifier, 1, "+1"},
        {"up_one_step", 1, "middle", Qt::Key_Up, Qt::NoModifier, 1, "-1"},
        {"up_at_top_clamped", 1, "top", Qt::Key_Up, Qt::NoModifier, 1, "top"},
        {"down_at_bottom_clamped", 1, "bottom", Qt::Key_Down, Qt::NoModifier, 1, "bottom"},
    };
    SampleReport sample(200);
    TF_Preview preview;
    run(preview, sample.report, [&](TF_Preview& p) {
        p.ppViewer1->setZoomPercentage(150);
        report::PageViewer& v = *p.ppViewer1;
        const int last = v.pageCount();
        ASSERT_GE(last, 4);
        for (const KeyCase& c : cases) {
            v.gotoPage(c.startPage ? c.startPage : last);
            const int bottom = v.verticalRange() - v.clientHeight();
            const int step = v.verticalIncrement();
            ASSERT_GT(bottom, 40 * step) << c.name;
            const QString start = QString::fromLatin1(c.startPosition);
            const int from = start == "top" ? 0 : start == "bottom" ? bottom : bottom / 2;
            v.setVerticalPosition(from);
            QTest::keyClick(p.NumEdit1, c.key, c.modifiers);
            EXPECT_EQ(v.absolutePageNo(), c.expectedPage ? c.expectedPage : last) << c.name;
            EXPECT_EQ(p.NumEdit1->Value(), v.absolutePageNo()) << c.name;
            const QString want = QString::fromLatin1(c.expectedPosition);
            const int expected = want == "top" ? 0 : want == "bottom" ? bottom : want == "middle" ? bottom / 2
                               : from + want.toInt() * step;
            EXPECT_EQ(v.verticalPosition(), expected) << c.name;
        }
        // Left and right scroll sideways by one step, clamped at the edge.
        v.setHorizontalPosition(0);
        QTest::keyClick(p.NumEdit1, Qt::Key_Right);
        QTest::keyClick(p.NumEdit1, Qt::Key_Right);
        QTest::keyClick(p.NumEdit1, Qt::Key_Left);
        EXPECT_EQ(v.horizontalPosition(), v.horizontalIncrement());
        QTest::keyClick(p.NumEdit1, Qt::Key_Left);
        QTest::keyClick(p.NumEdit1, Qt::Key_Left);
        EXPECT_EQ(v.horizontalPosition(), 0);
    });
}

TEST_F(Preview, EnterGoesToThePageTypedAndTheFieldBeeps) {
    SampleReport sample(200);
    TF_Preview preview;
    run(preview, sample.report, [&](TF_Preview& p) {
        testsupport::BeepCounter beeps;
        p.NumEdit1->selectAll();
        QTest::keyClicks(p.NumEdit1, "3");
        QTest::keyClick(p.NumEdit1, Qt::Key_Return);
        EXPECT_EQ(p.ppViewer1->absolutePageNo(), 3);
        EXPECT_EQ(QApplication::focusWidget(), p.NumEdit1);   // without leaving the field
        EXPECT_EQ(beeps.count(), 1);                          // the field refuses the Enter character
        // Pages outside the report go to the nearest page; the field follows the viewer.
        p.NumEdit1->setText("0");
        p.NumEdit1Exit(p.NumEdit1);
        EXPECT_EQ(p.ppViewer1->absolutePageNo(), 1);
        EXPECT_EQ(p.NumEdit1->Value(), 1);
        p.NumEdit1->setText("999");
        p.NumEdit1Exit(p.NumEdit1);
        EXPECT_EQ(p.ppViewer1->absolutePageNo(), p.ppViewer1->pageCount());
        // Not a whole 32-bit number: the conversion error.
        p.NumEdit1->setText("2,5");
        EXPECT_THROW(p.NumEdit1Exit(p.NumEdit1), std::invalid_argument);
        p.NumEdit1->setText("99999999999");
        EXPECT_THROW(p.NumEdit1Exit(p.NumEdit1), std::invalid_argument);
    });
}

TEST_F(Preview, ZoomListMapsToTheViewerAndReturnsTheFocus) {
    struct ZoomCase { const char* item; report::ZoomMode mode; int percent; };
    const ZoomCase cases[] = {
        {"Página Inteira", report::ZoomMode::WholePage, 0}, {"Tamanho Normal", report::ZoomMode::Percentage, 100},
        {"10%", report::ZoomMode::Percentage, 10}, {"25%", report::ZoomMode::Percentage, 25},
        {"50%", report::ZoomMode::Percentage, 50}, {"75%", report::ZoomMode::Percentage, 75},
        {"100%", report::ZoomMode::Percentage, 100}, {"150%", report::ZoomMode::Percentage, 150},
        {"Largura da Página", report::ZoomMode::PageWidth, 0},
    };
    SampleReport sample(200);
    TF_Preview preview;
    run(preview, sample.report, [&](TF_Preview& p) {
        for (const ZoomCase& c : cases) {
            p.AdrockComboBox1->setFocus();
            p.AdrockComboBox1->setCurrentText(QString::fromUtf8(c.item));
            p.AdrockComboBox1Change(p.AdrockComboBox1);
            EXPECT_EQ(p.ppViewer1->zoomSetting(), c.mode) << c.item;
            if (c.percent) {
                EXPECT_EQ(p.ppViewer1->zoomPercentage(), c.percent) << c.item;
            }
            EXPECT_EQ(QApplication::focusWidget(), p.NumEdit1) << c.item;
        }
        p.AdrockComboBox1->setCurrentText("Tamanho Normal");
        p.AdrockComboBox1Change(p.AdrockComboBox1);
        const double normal = p.ppViewer1->pixelsPerMm();
        p.AdrockComboBox1->setCurrentText("100%");
        p.AdrockComboBox1Change(p.AdrockComboBox1);
        EXPECT_DOUBLE_EQ(p.ppViewer1->pixelsPerMm(), normal);
        // A choice of the user in the list runs the change handler.
        p.AdrockComboBox1->setCurrentIndex(0);
        p.AdrockComboBox1->setFocus();
        QTest::keyClick(p.AdrockComboBox1, Qt::Key_Down);
        EXPECT_EQ(p.ppViewer1->zoomSetting(), report::ZoomMode::WholePage);
        EXPECT_EQ(QApplication::focusWidget(), p.NumEdit1);
        // The page field has the focus after the change: Page Down works at once.
        p.AdrockComboBox1->setCurrentText("150%");
        p.AdrockComboBox1Change(p.AdrockComboBox1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        EXPECT_EQ(p.ppViewer1->verticalPosition(), 10 * p.ppViewer1->verticalIncrement());
        EXPECT_EQ(p.NumEdit1->text(), "1");
    });
}

TEST_F(Preview, MenuShortcutsWorkAnywhereInTheWindow) {
    SampleReport sample(200);
    int dialogs = 0;
    report::setPrintDialogHandler([&](QPrinter&, const report::PrintOptions& options) {
        ++dialogs;
        EXPECT_TRUE(options.allowPrintToFile);
        return false;   // cancelled: nothing printed
    });
    TF_Preview preview;
    preview.ppViewer1->printOptions() = {.showDialog = true, .allowPrintToFile = true};
    bool closedByEsc = false;
    run(preview, sample.report, [&](TF_Preview& p) {
        QTest::keyClick(p.NumEdit1, Qt::Key_Z, Qt::ControlModifier);   // not the field's undo
        EXPECT_EQ(QApplication::focusWidget(), p.AdrockComboBox1);
        QTest::keyClick(p.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), p.NumEdit1);
        QTest::keyClick(p.NumEdit1, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(dialogs, 1);
        p.Imprime1->trigger();
        EXPECT_EQ(dialogs, 2);
        // A right click on the page opens the context menu.
        QWidget* page = p.ppViewer1->pageView()->viewport();
        const QPoint at(page->width() / 2, page->height() / 2);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, page->mapToGlobal(at));
        QApplication::sendEvent(page, &click);
        EXPECT_TRUE(p.PopupMenu1->isVisible());
        p.PopupMenu1->hide();
        QTest::keyClick(p.AdrockComboBox1, Qt::Key_Escape);
        closedByEsc = !p.isVisible();
    });
    EXPECT_TRUE(closedByEsc);
}

// Esc on the open zoom list closes the list only, as in the search dialogs: the preview
// stays, with its zoom unchanged. With no list open, Esc closes the preview.
TEST_F(Preview, EscOnTheOpenZoomListClosesOnlyTheList) {
    SampleReport sample(120);
    TF_Preview preview;
    bool listWasOpen = false, listClosed = false, previewStayed = false, closedByEsc = false;
    run(preview, sample.report, [&](TF_Preview& p) {
        p.AdrockComboBox1->setFocus();
        p.AdrockComboBox1->showPopup();
        QApplication::processEvents();
        QWidget* popup = QApplication::activePopupWidget();
        listWasOpen = popup != nullptr && p.AdrockComboBox1->view()->isVisible();
        if (!listWasOpen) return;
        QTest::keyClick(p.AdrockComboBox1->view(), Qt::Key_Down);   // moves in the list, chooses nothing yet
        QTest::keyClick(p.AdrockComboBox1->view(), Qt::Key_Escape);
        QApplication::processEvents();
        listClosed = QApplication::activePopupWidget() == nullptr && !p.AdrockComboBox1->view()->isVisible();
        previewStayed = p.isVisible();
        EXPECT_EQ(p.AdrockComboBox1->currentIndex(), 0);
        EXPECT_EQ(p.ppViewer1->zoomSetting(), report::ZoomMode::PageWidth);
        if (!previewStayed) return;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        closedByEsc = !p.isVisible();
    });
    EXPECT_TRUE(listWasOpen);
    EXPECT_TRUE(listClosed);
    EXPECT_TRUE(previewStayed);
    EXPECT_TRUE(closedByEsc);
}

TEST_F(Preview, PrintWritesThePagesWithTheViewersPrintOptions) {
    SampleReport sample(200);
    QTemporaryDir dir;
    TF_Preview preview;
    preview.ppViewer1->printOptions() = {.showDialog = false, .outputFileName = dir.filePath("preview.pdf")};
    run(preview, sample.report, [&](TF_Preview& p) { p.B_Imprime->Click(); });
    QFile pdf(dir.filePath("preview.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

// The screen device shows the document it is handed, as it was generated (no second
// generation), with its panel and print options, and frees the window afterwards.
TEST_F(Preview, TheScreenDeviceShowsTheDocumentWithItsOptions) {
    SampleReport sample(120);
    const report::Document doc = sample.report.generate();
    ASSERT_GE(doc.pageCount(), 3);
    QTemporaryDir dir;
    QWidget owner;
    TScreenPreviewDevice screen(&owner);
    screen.panels().thumbnails = false;
    screen.printOptions() = {.showDialog = false, .outputFileName = dir.filePath("tela.pdf")};
    int previews = 0;
    ui::ModalResponderScope scope([&](QDialog& dialog) {
        auto* p = qobject_cast<TF_Preview*>(&dialog);   // a print dialog would fail here
        ASSERT_NE(p, nullptr);
        ++previews;
        ASSERT_TRUE(QTest::qWaitForWindowActive(p));
        ASSERT_TRUE(QTest::qWaitFor([&] { return p->executed(); }, 2000));
        EXPECT_EQ(p->parent(), &owner);
        ASSERT_NE(p->ppViewer1->document(), nullptr);
        EXPECT_EQ(report::dumpDocument(*p->ppViewer1->document()), report::dumpDocument(doc));
        EXPECT_EQ(p->L_Status->text(), QStringLiteral("Página 1 de %1").arg(doc.pageCount()));
        const auto* tabs = qobject_cast<QTabWidget*>(p->ppViewer1->sidePanel());
        ASSERT_NE(tabs, nullptr);
        QStringList shown;
        for (int i = 0; i < tabs->count(); ++i) shown << tabs->tabText(i);
        EXPECT_EQ(shown, QStringList({"Estrutura", "Localizar"}));
        p->B_Imprime->Click();
    });
    EXPECT_TRUE(screen.print(doc));
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(sample.generations, 1);
    EXPECT_TRUE(owner.findChildren<TF_Preview*>().isEmpty());   // freed
    QFile pdf(dir.filePath("tela.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

} // namespace
