#pragma once
// The rules every payment-modality row of a payable title obeys, whichever bank page produced
// it. The rows live in the payable-title editor's query Q_Titulo_Modalidade (cached updates);
// three of its events carry the rules:
//
//   - after open: the part of the title that no live modality covers (VALOR_CARTEIRA) is
//     computed again, and the add command of the modality list is enabled only while there is
//     such a part;
//   - after insert: the new row's key and defaults, proposing what is still open of the title;
//   - before post: PIX data, the favoured party's CPF or CNPJ, the sum of the modalities against
//     the title, the boleto value against the title, Bradesco account check digits, bank pairs
//     of some modalities, and the bar code and dates of utility and tax payments. A refusal shows
//     its message, ends the post with the silent abort and leaves the row in edit.
//
//     EditorTituloModalidades editor{&Q_TituloPagar, ...};
//     ConfiguraConsultaModalidades(*Q_Titulo_Modalidade, *UPD_Titulo_Modalidade);
//     RegrasModalidade regras(editor, *Q_Titulo_Modalidade);   // chains onto the query's events
#include "platform/db/Dataset.h"
#include "platform/db/UpdateSql.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QWidget;

namespace zorva {

// What the modality rows need of the payable-title editor that holds them.
struct EditorTituloModalidades {
    // The title's row: the payables list's current row, with the supplier's columns
    // (CODIGO_FORNECEDOR, RAZAO_SOCIAL_FORNECEDOR, TIPO_PESSOA_FORNECEDOR, CGC_FORNECEDOR, ...).
    db::Dataset* titulo = nullptr;
    // The title's net value as the editor computes it, and what was paid outside the modalities.
    std::function<double()> ValorLiquidoCalculado;
    std::function<double()> TotalPagoSemModalidade;
    // Recomputes the title's net value into its row.
    std::function<void()> Calcula_Valor_Liquido;
    // Saves the title's row (the editor's own save, or the goods-return save); with
    // atualizaModalidade the save knows it was asked for by the modalities.
    std::function<void(bool atualizaModalidade)> GravaTitulo;
    // The add command of the modality list, and the title's favoured-party edit with its button.
    std::function<void(bool)> HabilitaNovaModalidade;
    std::function<void(bool)> HabilitaFavorecido;
};

// The modality query of one title (parameter SEQUENCIAL_TITULO_PAGAR) under cached updates on
// "Data_Base": every column of the rows, the favoured account defaulted from the supplier or
// his entity's first active account, the names of both banks, the paying bank's file layout,
// the social-security payment code, the title's totals and the four blocks of the typeable line.
// Insert and modify write the row's own columns only; delete removes by the old key.
void ConfiguraConsultaModalidades(db::Dataset& Q_Titulo_Modalidade, db::UpdateSql& UPD_Titulo_Modalidade);
// The title's totals, one alike row per modality row (none without rows): VALOR_TOTAL (the
// modalities less the rejected ones) and VALOR_MODALIDADE_BAIXADA (those a payment settled).
extern const QString kSqlTotalModalidade;

// Round(x × 10^n) / 100, halves to the even neighbour: with n = 2, x in cents.
double ArredondaValor(int n, double x);

class RegrasModalidade {
public:
    // Chains the rules onto the query's after-open, after-insert and before-post events.
    RegrasModalidade(const EditorTituloModalidades& editor, db::Dataset& Q_Titulo_Modalidade);
    ~RegrasModalidade();

    void Q_Titulo_ModalidadeAfterOpen(db::Dataset& DataSet);
    void Q_Titulo_ModalidadeAfterInsert(db::Dataset& DataSet);
    void Q_Titulo_ModalidadeBeforePost(db::Dataset& DataSet);
    // With the setting validar_cnpj_cpf at 1, the favoured party's CNPJ ("J") or CPF of the row
    // being posted; a bad or missing one ends the post.
    void ValidaDocumentoFavorecido();

    // Inside the save of a modality row, after its changes reached the database: the title's
    // uncovered part computed again from the stored rows and written with them (a settled title
    // keeps its own); a title being edited shows it in its row.
    void GravaValorCarteira();

    // The uncovered part of the title as last computed by the after-open rule (shown by the
    // title's editor; stored with the title's next save while the title is being edited).
    double ValorCarteira() const { return valorCarteira_; }

    // What the modality editor lends the rules while it exists: the file layout of the paying
    // bank as its exit look-up found it, the value edit and the Pagfor modality choice (the focus
    // goes there after a refusal) and the bar-code field grid's write into the row.
    struct Tela {
        std::function<QString()> leiaute_pagfor;
        QWidget* DBEdit1 = nullptr;
        QWidget* DBComboBox1 = nullptr;
        std::function<void()> SetaValorCampoBoleto;
    };
    void setTela(const Tela& tela) { tela_ = tela; }

    db::Dataset& Q_Total_Modalidade() { return *totais_; }

private:
    db::Field& campo(const char* nome) const;
    QString texto(const char* nome) const;
    void reabreTotais();
    void validaPix(int banco);
    void validaSomaTitulo(db::Dataset& DataSet);
    void validaValorBoleto();
    void calculaDigitosBradesco();
    void validaParesBancos();
    void validaCodigoBarras();
    void validaModalidadeDoBanco();
    void validaDatasPassadas();
    [[noreturn]] void recusa(const QString& mensagem, int tipo, QWidget* foco = nullptr);

    EditorTituloModalidades editor_;
    db::Dataset* modalidades_;
    std::unique_ptr<db::Dataset> totais_;
    Tela tela_;
    double valorCarteira_ = 0;
};

// Check digit of a Bradesco agency or account: modulus 11 with the weights 2 to 7 from the
// right; remainder 0 gives "0", remainder 1 "P".
QString DigitoBradesco(const QString& numero);

} // namespace zorva
