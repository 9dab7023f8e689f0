#pragma once
// "Inutilização" (TF_Inutilizacao_eDoc): voids a range of NF-e or NFS-e numbers of the current
// company at the manager server, records each confirmed voiding in ZORVA_MAT.INUTILIZACAO_NFE and
// lists the company's recorded voidings (for NFS-e, those of its NFS-e series).
#include "shell/C_DetailGrid5.h"
#include "edoc/manager/ManagerEDoc.h"
#include "platform/ui/DBCtrls.h"

namespace zorva {

class TF_Inutilizacao_eDoc : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_Inutilizacao_eDoc(QWidget* owner = nullptr);

    db::Dataset* Q_inutilizacaoEdoc;
    db::DataSource* DS_inutilizacaoEdoc;
    db::Dataset* Q_Inutilizacoes;
    db::DataSource* DS_Inutilizacoes;
    ui::TDBGrid* DBGrid1;
    ui::TDBEdit* DBEdit1; // series
    ui::TDBEdit* DBEdit2; // first number
    ui::TDBEdit* DBEdit3; // last number
    ui::TDBEdit* DBEdit4; // motive
    ui::TComboBox* cmbOperacao;
    ManagerEDoc IdHTTP1;
    QString ServerURL;

    // 1 when the manager's NFS-e page is the working one, else 0; it stays until set again.
    void setarTipoInutilizacao(double pnota_servico_eletronica);
    void FormShow(QObject* Sender);
    void B_GravaClick(QObject* Sender);
    void inutiliza();
    void enviarInutilizacaoEdoc(const QString& numeroInicial, const QString& numeroFinal, double empresa,
                                const QString& serie, const QString& motivo);
    void validaException(const QString& retorno);
    void validaRetornoInutilizacao(const QString& retorno);
    void setarProtocolo(const QString& numero_protocolo);
    void setarRetorno(const QString& retorno_edoc);
    void Q_inutilizacaoEdocAfterInsert(db::Dataset& DataSet);

    static double NotaServicoEletronica;
    static QString UltimoProtocolo;
    static QString RetornoEDoc;
};

extern TF_Inutilizacao_eDoc* F_Inutilizacao_eDoc;

} // namespace zorva
