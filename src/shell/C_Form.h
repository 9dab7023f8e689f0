#pragma once
// The older single screen: sizeable, with the exit button and Esc, and Enter moving on to the
// next control from every control but a data grid (multi-line texts included).
#include "C_Form5.h"
#include "C_Global_Form.h"

namespace zorva {

class TF_Single_Form : public TF_Global_Form, public ExitCommand {
    Q_OBJECT
public:
    explicit TF_Single_Form(QWidget* owner = nullptr,
                            const QString& name = QStringLiteral("F_Single_Form"));

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);
    // Runs the frame's exit handler, which closes the form.
    void B_SairClick(QObject* Sender);
    void Sair1Click(QObject* Sender);
};

} // namespace zorva
