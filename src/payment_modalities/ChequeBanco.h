#pragma once
// The cheque-position dialogs of the bank editor's sample cheque: each edits the line and column
// of one part of the printed cheque (and the year's digits or the due date's text) on the bank
// list's row; the values are stored with the bank when its editor saves. A dialog lives for one
// click.
#include "shell/C_Form.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/DBCtrls.h"

namespace zorva {

class TF_Detalhe_Banco_Cheque : public TF_Single_Form {
    Q_OBJECT
public:
    ui::TDBEdit* edtLinha;
    ui::TDBEdit* edtColuna;

    // Binds the edits to the bank row.
    virtual void Liga(db::DataSource* banco);
    void FormShow(QObject* Sender);
    // A value still being typed reaches the row before the dialog closes.
    void B_SairClick(QObject* Sender);

protected:
    TF_Detalhe_Banco_Cheque(QWidget* owner, const QString& name, const QString& caption, const QString& linha,
                            const QString& coluna);
    QWidget* corpo_;
    QString linha_;
    QString coluna_;
};

class TF_Detalhe_Banco_Cheque_Valores : public TF_Detalhe_Banco_Cheque {
    Q_OBJECT
public:
    explicit TF_Detalhe_Banco_Cheque_Valores(QWidget* owner);
};

class TF_Detalhe_Banco_Cheque_Extenso : public TF_Detalhe_Banco_Cheque {
    Q_OBJECT
public:
    explicit TF_Detalhe_Banco_Cheque_Extenso(QWidget* owner);
};

class TF_Detalhe_Banco_Cheque_Extenso2 : public TF_Detalhe_Banco_Cheque {
    Q_OBJECT
public:
    explicit TF_Detalhe_Banco_Cheque_Extenso2(QWidget* owner);
};

class TF_Detalhe_Banco_Cheque_Nominal : public TF_Detalhe_Banco_Cheque {
    Q_OBJECT
public:
    explicit TF_Detalhe_Banco_Cheque_Nominal(QWidget* owner);
};

class TF_Detalhe_Banco_Cheque_Data : public TF_Detalhe_Banco_Cheque {
    Q_OBJECT
public:
    explicit TF_Detalhe_Banco_Cheque_Data(QWidget* owner);
};

class TF_Detalhe_Banco_Cheque_Ano : public TF_Detalhe_Banco_Cheque {
    Q_OBJECT
public:
    explicit TF_Detalhe_Banco_Cheque_Ano(QWidget* owner);
    void Liga(db::DataSource* banco) override;

    db::MemDataset* Q_Casas;
    db::DataSource* DS_Casas;
    ui::TDBLookupComboBox* cbQuantidadeCasas; // "Qtd. Caracteres"
};

class TF_Detalhe_Banco_Cheque_Vencimento : public TF_Detalhe_Banco_Cheque {
    Q_OBJECT
public:
    explicit TF_Detalhe_Banco_Cheque_Vencimento(QWidget* owner);
    void Liga(db::DataSource* banco) override;

    ui::TDBEdit* edtDescricao;
};

} // namespace zorva
