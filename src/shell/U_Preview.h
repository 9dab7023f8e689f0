#pragma once
// The one on-screen preview of the system's reports. The caller creates the window, hands it the
// report through Execute (modal) and frees it afterwards. The report is generated once per
// showing, when the page-number edit first takes the focus; the window then pages through it,
// zooms, scrolls with the page keys and prints it through the print dialog.
#include "platform/report/Document.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QPrinter>
#include <QScrollArea>
#include <type_traits>

namespace zorva::report {
class Report;
}

namespace zorva {

class TNumEdit;

enum TppZoomSetting { zsWholePage, zsPageWidth, zsPercentage };

// The page viewer: one page of the generated report on a grey desk, DeadSpace pixels around
// it, at a zoom. The vertical scroll bar is always there, so that fitting the page's width does
// not change the room it is fitted into.
class TppViewer : public QScrollArea, public ui::TControl {
    Q_OBJECT
public:
    explicit TppViewer(QWidget* parent = nullptr, const QString& name = {});
    ~TppViewer() override;

    report::Report* Report() const { return report_; }
    // A new report: the pages of the previous one are gone.
    void setReport(report::Report* report);
    // Generates the report into the viewer and shows its first page.
    void PrintToDevices();
    bool Generated() const { return generated_; }
    const report::Document& Document() const { return document_; }

    int PageCount() const { return document_.pageCount(); }
    // 1-based; 0 while nothing is generated.
    int AbsolutePageNo() const { return generated_ && PageCount() > 0 ? page_ + 1 : 0; }
    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    // Pages outside the report go to the nearest one.
    void GotoPage(int page);

    TppZoomSetting ZoomSetting() const { return zoomSetting_; }
    void setZoomSetting(TppZoomSetting setting);
    int ZoomPercentage() const { return zoomPercentage_; }
    // Also makes the zoom setting zsPercentage.
    void setZoomPercentage(int percentage);
    // Screen pixels per millimetre of paper at the current zoom.
    double Scale() const;
    int DeadSpace() const { return deadSpace_; }
    void setDeadSpace(int pixels);

    QString Status() const { return status_; }

    // The print dialog, then the generated pages on the printer chosen there.
    void Print();
    // The printer the viewer prints on; the print dialog's choice is applied to it.
    QPrinter& Printer() { return printer_; }

    ui::TNotifyEvent OnPageChange;
    ui::TNotifyEvent OnStatusChange;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class PageView;
    void showPage(int page);
    void setStatus(const QString& status);
    void applyZoom();

    report::Report* report_ = nullptr;
    report::Document document_;
    bool generated_ = false;
    int page_ = 0;
    TppZoomSetting zoomSetting_ = zsPageWidth;
    int zoomPercentage_ = 100;
    int deadSpace_ = 30;
    QString status_;
    QPrinter printer_;
    PageView* view_;
};

class TF_Preview : public ui::TForm {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* owner = nullptr, const QString& name = QStringLiteral("F_Preview"));

    TppViewer* ppViewer1;
    ui::TPanel* Panel1;
    ui::TLabel* L_Status;
    ui::TToolBar* ToolBar1;
    ui::TSpeedButton* B_Sair;
    ui::TSpeedButton* B_Imprime;
    ui::TBevel* ToolButton1;
    ui::TSpeedButton* SpeedButton3;
    ui::TSpeedButton* SpeedButton4;
    ui::TSpeedButton* SpeedButton5;
    ui::TSpeedButton* SpeedButton6;
    ui::TLabel* Label1;
    TNumEdit* NumEdit1;
    ui::TLabel* Label2;
    ui::TComboBox* cbZoom;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Imprime1;
    ui::TMenuItem* Irparapgina1;
    ui::TMenuItem* Zoom1;
    ui::TMenuItem* Sair1;

    // Attaches the report to the viewer and shows the window modally.
    void Execute(report::Report& Report);

    void FormShow(QObject* Sender);
    void NumEdit1Enter(QObject* Sender);
    void NumEdit1Exit(QObject* Sender);
    void NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void SpeedButton3Click(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void SpeedButton6Click(QObject* Sender);
    void ppViewer1PageChange(QObject* Sender);
    void ppViewer1StatusChange(QObject* Sender);
    void cbZoomChange(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void Irparapgina1Click(QObject* Sender);
    void Zoom1Click(QObject* Sender);

private:
    void criaBarra();
    void criaMenu();

    bool Executed = false;
};

extern TF_Preview* F_Preview;

// A window or report created for one use into its global holder: freed, and the holder cleared,
// when the use ends, also when it fails.
template <class T>
class TTemporario {
public:
    TTemporario(T*& global, T* criado) : global_(global) { global_ = criado; }
    ~TTemporario()
    {
        if constexpr (std::is_base_of_v<ui::TForm, T>)
            global_->Free();
        else
            delete global_;
        global_ = nullptr;
    }
    TTemporario(const TTemporario&) = delete;
    TTemporario& operator=(const TTemporario&) = delete;

    T* operator->() const { return global_; }

private:
    T*& global_;
};

// Shows the report in a preview window created into F_Preview, modally, and frees the window
// afterwards, also when the report fails.
void MostraRelatorio(report::Report& report, QWidget* owner = nullptr);

} // namespace zorva
