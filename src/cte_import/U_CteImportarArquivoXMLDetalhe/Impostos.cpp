// The tax page: CFOP, ICMS and PIS/COFINS, their look-ups, checks, locks and values.
#include "U_CteImportarArquivoXMLDetalhe.h"

#include "Apoio.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/StdCtrls.h"
#include "shell/C_PesquisaGlobal5.h"
#include "shell/U_FuncoesBD.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorva {

using namespace revisao_cte;

namespace {

const char* const kColunasRecarregadas[] = {"ICMS_BASE_CALCULO",         "ICMS_VALOR",
                                            "BASE_CALCULO_PIS",          "BASE_CALCULO_COFINS",
                                            "VALOR_PIS",                 "VALOR_COFINS",
                                            "DIFA_BASE_CALC_UF_DESTINO", "DIFA_VALOR_ICMS_UF_DESTINO",
                                            "DIFA_VALOR_ICMS_UF_INICIO", "DIFA_VALOR_COMBATE_POBREZA",
                                            "DIFA_PERCENTUAL_PARTILHA",  "DIFA_PERCENTUAL_COMBATE_POBRE",
                                            "DIFA_ALIQUOTA_INTERESTADUAL"};

} // namespace

void TF_CteImportarArquivoXMLDetalhe::criaImpostos(const std::function<ui::TKeyEvent(TeclaMembro)>& teclas)
{
    using F = TF_CteImportarArquivoXMLDetalhe;
    // The CFOP on a panel of its own, then the ICMS group and the PIS/COFINS group: one base
    // serves PIS and COFINS.
    auto* pagina = new QVBoxLayout(tbsImpostos);
    QWidget* impostos = tbsImpostos;
    const auto secao = [&](const QString& titulo) {
        QWidget* s = titulo.isEmpty() ? new QWidget(impostos) : new ui::TGroupBox(impostos, QString(), titulo);
        pagina->addWidget(s);
        return new QFormLayout(s);
    };
    QFormLayout* grade = secao(QString());
    // A rate shows its "%" after the edit.
    const auto edit = [&](const char* nome, const char* rotulo, const char* coluna, bool percentual = false) {
        auto* linha = new QWidget(grade->parentWidget());
        auto* caixa = new QHBoxLayout(linha);
        caixa->setContentsMargins(0, 0, 0, 0);
        auto* e = new ui::TDBEdit(linha, QLatin1String(nome));
        e->setDataSource(DS_PrincipalTMP_CTE);
        e->setDataField(QLatin1String(coluna));
        caixa->addWidget(e, 1);
        if (percentual)
            caixa->addWidget(new QLabel(QStringLiteral("%"), linha));
        grade->addRow(QString::fromUtf8(rotulo), linha);
        return e;
    };
    const LinhaCodigo cfop = linhaCodigo(grade->parentWidget(), *grade, QStringLiteral("CFOP"), DS_PrincipalTMP_CTE,
                                         QStringLiteral("edtImpCfop"), QStringLiteral("CFOP"), QStringLiteral("btnPesquisaCfop"),
                                         QStringLiteral("edtNomeCfop"), QStringLiteral("NOME_CFOP"));
    edtImpCfop = cfop.codigo;
    btnPesquisaCfop = cfop.pesquisa;
    edtNomeCfop = cfop.descricao;
    grade = secao(QStringLiteral("ICMS"));
    const LinhaCodigo icms = linhaCodigo(grade->parentWidget(), *grade, QStringLiteral("Situação Tributária"), DS_PrincipalTMP_CTE,
                                         QStringLiteral("edtImpSituacaoTributaria"), QStringLiteral("ICMS_CST"),
                                         QStringLiteral("btnPesquisaSituacaoTributaria"), QStringLiteral("edtDescSituacaoTributaria"),
                                         QStringLiteral("DESCRICAO_SITUACAO_TRIBUTARIA"));
    edtImpSituacaoTributaria = icms.codigo;
    btnPesquisaSituacaoTributaria = icms.pesquisa;
    edtDescSituacaoTributaria = icms.descricao;
    edtImpBaseCalculo = edit("edtImpBaseCalculo", "Base de Cálculo", "ICMS_BASE_CALCULO");
    edtImpBaseCalculo->setReadOnly(true);
    edtImpAliquota = edit("edtImpAliquota", "Alíquota", "ICMS_ALIQUOTA", true);
    edtImpValorImposto = edit("edtImpValorImposto", "Valor Imposto", "ICMS_VALOR");
    edtImpValorImposto->setReadOnly(true);
    edtImpAliquotaReducao = edit("edtImpAliquotaReducao", "Redução", "ICMS_ALIQUOTA_REDUCAO", true);
    grade = secao(QStringLiteral("PIS/COFINS"));
    const LinhaCodigo pis = linhaCodigo(grade->parentWidget(), *grade, QStringLiteral("Situação Tributária"), DS_PrincipalTMP_CTE,
                                        QStringLiteral("edtCodigoSituacaoPisCofins"), QStringLiteral("SITUACAO_TRIBUTARIA_PIS_COFINS"),
                                        QStringLiteral("btnPesquisaSituacaoPIS"), QStringLiteral("edtDescSituacaoPisCofins"),
                                        QStringLiteral("DESCSITUACAOPISCOFINS"));
    edtCodigoSituacaoPisCofins = pis.codigo;
    btnPesquisaSituacaoPIS = pis.pesquisa;
    edtDescSituacaoPisCofins = pis.descricao;
    edtBasePisCofins = edit("edtBasePisCofins", "Base de Cálculo", "BASE_CALCULO_PIS");
    edtAliquotaPis = edit("edtAliquotaPis", "Alíquota PIS", "ALIQUOTA_PIS", true);
    edtAliquotaCofins = edit("edtAliquotaCofins", "Alíquota COFINS", "ALIQUOTA_COFINS", true);
    edtValorPis = edit("edtValorPis", "Valor PIS", "VALOR_PIS");
    edtValorPis->setReadOnly(true);
    edtValorCofins = edit("edtValorCofins", "Valor COFINS", "VALOR_COFINS");
    edtValorCofins->setReadOnly(true);
    pagina->addStretch(1);

    edtImpCfop->OnExit = ui::handler(this, &F::edtImpCfopExit);
    edtImpCfop->OnKeyDown = teclas(&F::edtImpCfopKeyDown);
    btnPesquisaCfop->OnClick = ui::handler(this, &F::btnPesquisaCfopClick);
    edtImpSituacaoTributaria->OnExit = ui::handler(this, &F::edtImpSituacaoTributariaExit);
    edtImpSituacaoTributaria->OnKeyDown = teclas(&F::edtImpSituacaoTributariaKeyDown);
    btnPesquisaSituacaoTributaria->OnClick = ui::handler(this, &F::btnPesquisaSituacaoTributariaClick);
    edtCodigoSituacaoPisCofins->OnExit = ui::handler(this, &F::edtCodigoSituacaoPisCofinsExit);
    edtCodigoSituacaoPisCofins->OnKeyDown = teclas(&F::edtCodigoSituacaoPisCofinsKeyDown);
    btnPesquisaSituacaoPIS->OnClick = ui::handler(this, &F::btnPesquisaSituacaoPISClick);
    edtAliquotaPis->OnExit = ui::handler(this, &F::edtAliquotaPisExit);
    edtAliquotaCofins->OnExit = ui::handler(this, &F::edtAliquotaCofinsExit);
    for (ui::TControl* controle : std::initializer_list<ui::TControl*>{edtImpBaseCalculo, edtImpAliquota, edtImpValorImposto,
                                                                      edtImpAliquotaReducao, edtBasePisCofins, edtValorPis,
                                                                      edtValorCofins})
        controle->OnExit = ui::handler(this, &F::EscreveAoSair);
}

void TF_CteImportarArquivoXMLDetalhe::SetICMS(int vAtualizar)
{
    AplicaRegraICMS(*Q_PrincipalTMP_CTE, vAtualizar == 1);
}

void TF_CteImportarArquivoXMLDetalhe::SetPisCofins()
{
    AplicaPisCofins(*Q_PrincipalTMP_CTE);
}

void TF_CteImportarArquivoXMLDetalhe::edtImpCfopKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        btnPesquisaCfop->Click();
}

void TF_CteImportarArquivoXMLDetalhe::btnPesquisaCfopClick(QObject*)
{
    const bool anulacao = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("TIPO_CTE")).AsInteger() == 2;
    Pesquisa(QStringLiteral("SELECT CODIGO_NATUREZA_OPERACAO \"Código\", NOME \"Descrição\"\n"
                            "  FROM ZORVA_MAT.NATUREZA_OPERACAO\n") +
                 (anulacao ? QString() : QStringLiteral(" WHERE OPERACAO = 'S'\n")) + QStringLiteral(" ORDER BY 1"),
             QStringLiteral("CFOP"), edtImpCfop, &TF_CteImportarArquivoXMLDetalhe::edtImpCfopExit);
}

void TF_CteImportarArquivoXMLDetalhe::edtImpCfopExit(QObject*)
{
    const double cfop = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("CFOP")).AsFloat();
    db::Field& nome = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("NOME_CFOP"));
    if (cfop == 0) {
        nome.Clear();
        return;
    }
    const bool anulacao = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("TIPO_CTE")).AsInteger() == 2;
    const QVariant encontrado =
        BuscaValorCampo(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"), QStringLiteral("NOME"),
                        QStringLiteral("CODIGO_NATUREZA_OPERACAO"), anulacao ? QString() : QStringLiteral("OPERACAO = 'S'"), cfop);
    if (encontrado.isNull()) {
        ui::MessageDlg(QStringLiteral("CFOP não Cadastrado ou Não Encontrado!"), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    nome.SetValue(encontrado);
    AplicaSeAlterado();
}

void TF_CteImportarArquivoXMLDetalhe::edtImpSituacaoTributariaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        btnPesquisaSituacaoTributaria->Click();
}

void TF_CteImportarArquivoXMLDetalhe::btnPesquisaSituacaoTributariaClick(QObject*)
{
    Pesquisa(QStringLiteral("SELECT CODIGO_SITUACAO_TRIBUTARIA \"Código\", DESCRICAO \"Descrição\"\n"
                            "  FROM ZORVA_FIS.SITUACAO_TRIBUTARIA\n ORDER BY 1"),
             QStringLiteral("ICMS_CST"), edtImpSituacaoTributaria, &TF_CteImportarArquivoXMLDetalhe::edtImpSituacaoTributariaExit);
}

void TF_CteImportarArquivoXMLDetalhe::edtImpSituacaoTributariaExit(QObject*)
{
    db::Field& situacao = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ICMS_CST"));
    db::Field& descricao = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("DESCRICAO_SITUACAO_TRIBUTARIA"));
    const bool mudou = situacao.AsString() != ValorGravado(QStringLiteral("ICMS_CST")).toString();
    if (situacao.AsString().trimmed().isEmpty() || edtImpSituacaoTributaria->ReadOnly()) {
        if (mudou) {
            for (const char* coluna : {"ICMS_ALIQUOTA", "ICMS_ALIQUOTA_REDUCAO", "ICMS_VALOR"})
                Q_PrincipalTMP_CTE->FieldByName(QLatin1String(coluna)).Clear();
        } else if (!edtImpSituacaoTributaria->ReadOnly()) {
            descricao.Clear();
        }
        return;
    }
    const QVariant encontrada = BuscaValorCampo(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"), QStringLiteral("DESCRICAO"),
                                                QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"), QString(), situacao.AsString());
    if (encontrada.isNull()) {
        ui::MessageDlg(QStringLiteral("Situação Tributária ICMS não Cadastrado ou Não Encontrado!"), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    descricao.SetValue(encontrada);
    ConfiguraCamposICMS(situacao.AsString());
    if (Q_PrincipalTMP_CTE->State() == db::DatasetState::Edit && mudou)
        RecarregaValoresImpostos();
    AplicaSeAlterado();
}

void TF_CteImportarArquivoXMLDetalhe::ConfiguraCamposICMS(const QString& situacao)
{
    db::Query tipos(BaseDados(), QStringLiteral("SELECT NVL(CODIGO_TIPO_TRIBUTACAO, 0), NVL(CODIGO_TIPO_REDUCAO, 0)\n"
                                                "  FROM ZORVA_FIS.SITUACAO_TRIBUTARIA\n"
                                                " WHERE CODIGO_SITUACAO_TRIBUTARIA = :codigo"));
    tipos.bind(QStringLiteral("codigo"), situacao);
    tipos.exec();
    const bool achou = tipos.next();
    const int tributacao = achou ? tipos.value(0).toInt() : 0;
    const int reducao = achou ? tipos.value(1).toInt() : 0;
    const auto zera = [this](std::initializer_list<const char*> colunas) {
        for (const char* coluna : colunas)
            Q_PrincipalTMP_CTE->FieldByName(QLatin1String(coluna)).SetAsFloat(0);
    };
    EstadosCampos estados;
    if (tributacao == 1) {
        estados = {estado("edtImpAliquota", true), estado("edtImpAliquotaReducao", reducao != 0)};
        if (reducao == 0)
            zera({"ICMS_ALIQUOTA_REDUCAO"});
    } else {
        estados = {estado("edtImpAliquota", false), estado("edtImpAliquotaReducao", false)};
        zera({"ICMS_BASE_CALCULO", "ICMS_ALIQUOTA", "ICMS_ALIQUOTA_REDUCAO", "ICMS_VALOR"});
    }
    const bool simples = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ICMS_SIMPLES_NACIONAL")).AsInteger() == 1;
    estados.push_back(estado("edtImpSituacaoTributaria", !simples));
    AplicaEstadosCampos(this, estados);
    Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ICMS_VALOR"))
        .SetAsFloat(ValorImposto(Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ICMS_BASE_CALCULO")).AsFloat(),
                                 Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ICMS_ALIQUOTA")).AsFloat()));
}

void TF_CteImportarArquivoXMLDetalhe::RecarregaValoresImpostos()
{
    QStringList colunas;
    for (const char* coluna : kColunasRecarregadas)
        colunas << QLatin1String(coluna);
    const bool complemento = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("TIPO_CTE")).AsInteger() == 1;
    if (!complemento)
        colunas << QStringLiteral("VALOR_PRESTACAO_SERVICO_TOTAL") << QStringLiteral("VALOR_PRESTACAO_SERV_RECEBER");
    db::Query gravado(BaseDados(), QStringLiteral("SELECT %1 FROM ZORVA_FIS.TEMP_CTE WHERE ID_TEMP_CTE = :id")
                                       .arg(colunas.join(QStringLiteral(", "))));
    gravado.bind(QStringLiteral("id"), vIdTempCTe);
    gravado.exec();
    if (!gravado.next())
        return;
    for (int i = 0; i < colunas.size(); ++i)
        Q_PrincipalTMP_CTE->FieldByName(colunas[i]).SetAsFloat(gravado.value(i).toDouble());
}

void TF_CteImportarArquivoXMLDetalhe::edtCodigoSituacaoPisCofinsKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        btnPesquisaSituacaoPIS->Click();
}

void TF_CteImportarArquivoXMLDetalhe::btnPesquisaSituacaoPISClick(QObject*)
{
    Pesquisa(QStringLiteral("SELECT CODIGO_SITUACAO_PIS_COFINS \"Situação Tributária\", DESCRICAO \"Descrição\"\n"
                            "  FROM ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS\n WHERE OPERACAO = 'S'"),
             QStringLiteral("SITUACAO_TRIBUTARIA_PIS_COFINS"), edtCodigoSituacaoPisCofins,
             &TF_CteImportarArquivoXMLDetalhe::edtCodigoSituacaoPisCofinsExit);
}

void TF_CteImportarArquivoXMLDetalhe::edtCodigoSituacaoPisCofinsExit(QObject*)
{
    db::Field& situacao = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS_COFINS"));
    db::Field& descricao = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("DESCSITUACAOPISCOFINS"));
    if (edtCodigoSituacaoPisCofins->text().trimmed().isEmpty() || situacao.AsFloat() == 0) {
        if (!descricao.AsString().isEmpty())
            descricao.Clear();
        return;
    }
    const QVariant encontrada =
        BuscaValorCampo(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS"), QStringLiteral("DESCRICAO"),
                        QStringLiteral("CODIGO_SITUACAO_PIS_COFINS"), QStringLiteral("OPERACAO = 'S' "), situacao.AsString());
    if (encontrada.isNull()) {
        ui::MessageDlg(QStringLiteral("Situação Tributária PIS/COFINS não Cadastrado ou Não Encontrado!"), ui::mtWarning,
                       ui::mbOK);
        if (!descricao.AsString().isEmpty()) {
            Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("BASE_CALCULO_PIS")).SetAsFloat(0);
            AplicaSeAlterado();
            descricao.Clear();
        }
        throw ui::Abort();
    }
    descricao.SetValue(encontrada);
    Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("BASE_CALCULO_PIS")).SetAsFloat(V_Base_Calculo_PIS);
    AplicaSeAlterado();
    ConfiguraCamposPISCOFINS(situacao.AsString());
    SetPisCofins();
}

void TF_CteImportarArquivoXMLDetalhe::ConfiguraCamposPISCOFINS(const QString& situacao)
{
    AplicaEstadosCampos(this, ConfiguraCamposPisCofins(*Q_PrincipalTMP_CTE, situacao));
}

void TF_CteImportarArquivoXMLDetalhe::RecalculaPorAliquota(const QString& colunaAliquota, const QString& colunaValor)
{
    db::Field& aliquota = Q_PrincipalTMP_CTE->FieldByName(colunaAliquota);
    db::Field& valor = Q_PrincipalTMP_CTE->FieldByName(colunaValor);
    // PIS and COFINS share the one base.
    const double base = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("BASE_CALCULO_PIS")).AsFloat();
    if (aliquota.IsNull())
        valor.SetAsFloat(0);
    else if (aliquota.Value() != ValorGravado(colunaAliquota) && base > 0)
        valor.SetAsFloat(ValorImposto(base, aliquota.AsFloat()));
    AplicaSeAlterado();
}

void TF_CteImportarArquivoXMLDetalhe::edtAliquotaPisExit(QObject*)
{
    RecalculaPorAliquota(QStringLiteral("ALIQUOTA_PIS"), QStringLiteral("VALOR_PIS"));
}

void TF_CteImportarArquivoXMLDetalhe::edtAliquotaCofinsExit(QObject*)
{
    RecalculaPorAliquota(QStringLiteral("ALIQUOTA_COFINS"), QStringLiteral("VALOR_COFINS"));
}

} // namespace zorva
