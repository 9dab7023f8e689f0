#pragma once
// The letter editor (TF_CartaCorrecaoEletronicaDetalheCTe, "Carta de Correção Eletrônica CTe
// Detalhe"): one correction letter of the letter screen's CT-e, its items (cached until the
// letter is processed), the buttons that add and remove items, the group-dependency check and the
// log of the operation. OK hands the letter to the letter screen's processing.
#include "shell/C_DetailGrid5.h"

#include <QPointer>

namespace zorva {

namespace ui {
class TRichEdit;
class TLabel;
class TGroupBox;
}

class TF_CartaCorrecaoEletronicaDetalheCTe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_CartaCorrecaoEletronicaDetalheCTe(QWidget* owner = nullptr);

    double idCTeCCe = 0;

    db::Dataset* Q_CTeCCeItem;
    db::DataSource* DS_CTeCCeItem;
    db::Dataset* Q_CTeCCeItemEspelho;
    ui::TLabel* lblCodigoEvento;
    ui::TDBGrid* DBGridItens;
    ui::TSpeedButton* B_IncluirAlteracao;
    ui::TSpeedButton* B_ExcluiAlteracao;
    ui::TRichEdit* logProgresso;

    // A new letter: the next id of ZORVA_FIS.SQ_CTE_CCE, the log cleared, the editor modally.
    void gerenciarCCE();
    void habilitarControles(bool habilitar);
    void limparFormulario();
    bool verificaTagDependencia();

    void FormShow(QObject* Sender);
    void B_IncluirAlteracaoClick(QObject* Sender);
    void B_ExcluiAlteracaoClick(QObject* Sender);
    void B_GravaClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void B_NovoClick(QObject* Sender);

private:
    void abreItemEditor(const QString& grupo);
    void periodoAberto();
    QString protocoloDaCarta();
};

extern QPointer<TF_CartaCorrecaoEletronicaDetalheCTe> F_CartaCorrecaoEletronicaDetalheCTe;

} // namespace zorva
