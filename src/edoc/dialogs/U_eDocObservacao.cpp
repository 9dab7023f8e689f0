#include "U_eDocObservacao.h"

#include "TelaGerenciador.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Interaction.h"

#include <QTextCursor>
#include <QVBoxLayout>

namespace zorva {

TF_eDocObservacao* F_eDocObservacao = nullptr;

namespace {

// A CT-e authorised or cancelled at the authority keeps the text it was issued with.
const char* const kSqlCTe = "UPDATE zorva_fis.cte SET observacoes_gerais = :observacoes "
                            " WHERE id_cte = :id AND NVL(situacao, 'D') NOT IN ('A', 'C')";
const char* const kSqlSaida = "UPDATE zorva_mat.nota_saida SET observacoes_corpo = :observacoes "
                              " WHERE id_nota_fiscal = :id";
const char* const kSqlEntrada = "UPDATE zorva_mat.nota_entrada SET observacoes_adicionais = :observacoes "
                                " WHERE id_nota_fiscal = :id";
const char* const kSqlMDFe = "UPDATE zorva_fis.mdfe SET informacao_complementar = :observacoes "
                             " WHERE id_mdfe = :id";

} // namespace

TF_eDocObservacao::TF_eDocObservacao(QWidget* owner) : TF_DetailGrid5(owner, QStringLiteral("F_eDocObservacao"))
{
    setCaption(QStringLiteral("Observações"));
    B_Novo->setVisible(false);
    Novo1->setVisible(false);
    B_Grava->OnClick = ui::handler(this, &TF_eDocObservacao::B_GravaClick);
    OnShow = ui::handler(this, &TF_eDocObservacao::FormShow);

    auto* painel = new QWidget(this);
    auto* coluna = new QVBoxLayout(painel);
    Label1 = new ui::TLabel(painel, QStringLiteral("Label1"), QStringLiteral("Observações"));
    DBMemo1 = new ui::TDBMemo(painel, QStringLiteral("DBMemo1"));
    coluna->addWidget(Label1);
    coluna->addWidget(DBMemo1, 1);
    FormColumn(*this).addWidget(painel, 1);
    if (const TelaGerenciador* tela = TelaGerenciadorAberta()) {
        DBMemo1->setDataSource(tela->fonteObservacoes());
        DBMemo1->setDataField(QStringLiteral("OBSERVACOES"));
    }
    FirstTabField = DBMemo1;
    resize(520, 300);
}

void TF_eDocObservacao::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    bool cancelada = false;
    if (TelaGerenciador* tela = TelaGerenciadorAberta()) {
        db::Dataset* notas = tela->selecionarNFe();
        cancelada = notas && notas->Active() && !notas->IsEmpty()
                    && notas->FieldByName(QStringLiteral("situacao")).AsString() == QLatin1String("C");
    }
    DBMemo1->setReadOnly(cancelada);
    QTextCursor cursor = DBMemo1->textCursor();
    cursor.movePosition(QTextCursor::End);
    DBMemo1->setTextCursor(cursor);
}

void TF_eDocObservacao::B_GravaClick(QObject*)
{
    if (gravaObservacoes())
        Close();
}

QString TF_eDocObservacao::textoObservacao() const
{
    QString texto;
    for (const QString& linha : DBMemo1->Lines())
        texto += linha + QStringLiteral("\r\n");
    return texto;
}

bool TF_eDocObservacao::gravaObservacoes()
{
    TelaGerenciador* tela = TelaGerenciadorAberta();
    if (!tela)
        return true;
    const QString tipo = tela->observacoes()->Active()
                             ? tela->observacoes()->FieldByName(QStringLiteral("TIPO")).AsString()
                             : QString();
    if (tipo == QLatin1String("ne"))
        return gravarObservacaoEntrada(*tela->selecionarNFe());
    if (tipo == QLatin1String("ct"))
        return gravarObservacaoCTe(*tela->selecionarCTe());
    if (tipo == QLatin1String("mdf"))
        return gravarObservacaoMDFe(*tela->selecionarMDFe());
    return gravarObservacaoSaida(*tela->selecionarNFe());
}

bool TF_eDocObservacao::gravarObservacaoSaida(db::Dataset& Q_Notas)
{
    return gravar(Q_Notas, {kSqlSaida, "id_nota_fiscal", "NFe"});
}

bool TF_eDocObservacao::gravarObservacaoEntrada(db::Dataset& Q_Notas)
{
    return gravar(Q_Notas, {kSqlEntrada, "id_nota_fiscal", "NFe"});
}

bool TF_eDocObservacao::gravarObservacaoCTe(db::Dataset& Q_Notas)
{
    return gravar(Q_Notas, {kSqlCTe, "id_cte", "CTe"});
}

bool TF_eDocObservacao::gravarObservacaoMDFe(db::Dataset& Q_Notas)
{
    return gravar(Q_Notas, {kSqlMDFe, "id_mdfe", "MDFe"});
}

bool TF_eDocObservacao::gravar(db::Dataset& Q_Notas, const Destino& destino)
{
    if (!Q_Notas.Active() || Q_Notas.IsEmpty())
        return true;
    const QString documento = QString::fromLatin1(destino.documento);
    if (Q_Notas.RecordCount() > 1
        && ui::MessageBox(QStringLiteral("Atenção! Existe mais de uma %1 selecionada. Esta observação será aplicada em "
                                         "todas %1´s selecionadas.\r\nCofirma a operação?")
                              .arg(documento),
                          QStringLiteral("Atenção"), ui::mbYesNo, ui::mtWarning, ui::mbNo)
               != ui::mrYes)
        return true;
    const QString texto = textoObservacao();
    try {
        db::TransactionGuard transacao(BaseDados());
        for (Q_Notas.First(); !Q_Notas.Eof(); Q_Notas.Next())
            db::Query::run(BaseDados(), QString::fromLatin1(destino.sql),
                           {{QStringLiteral("observacoes"), texto},
                            {QStringLiteral("id"), Q_Notas.FieldByName(QString::fromLatin1(destino.campoId)).Value()}});
        transacao.commit();
    } catch (const std::exception& e) {
        ui::MessageDlg(QStringLiteral("Problemas ao gravar Observações!\r\n") + QString::fromUtf8(e.what()), ui::mtError,
                       ui::mbOK);
        return false;
    }
    return true;
}

} // namespace zorva
