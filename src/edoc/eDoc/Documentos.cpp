// The "Documentos" button: the financial papers of authorised documents. The remittance type of
// the company's default bank account routes the boletos: "PM" and "PA" register and print them
// at the boleto-registration service, "SM" (also when the account has none) prints them locally
// with the duplicates, the return vouchers and the pending delivery stubs; on the CT-e page the
// companion documents of the CT-es. Also the "Certificados" button.
#include "edoc/services/ServicosDocumentos.h"
#include "edoc/printing/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"
#include "edoc/eDoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Preview.h"

#include <algorithm>

namespace zorva {

namespace {

// The titles to register on the CT-e pages: the receivable titles of the selected CT-es (key 1).
const char* const kSqlParametrosPlugBoletoCTe =
    "SELECT t.sequencial_titulo_receber, t.valor, t.numero_titulo_banco, t.id_integracao_plugboleto,\n"
    "       t.seq_conta_corrente_default, cc.codigo_banco\n"
    "  FROM ZORVA_FIN.TITULO_RECEBER t\n"
    "  JOIN ZORVA_FIS.CTE_TITULO_RECEBER ct ON ct.sequencial_titulo_receber = t.sequencial_titulo_receber\n"
    "  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE cc ON cc.sequencial_conta_corrente = t.seq_conta_corrente_default\n"
    " WHERE ct.id_cte IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1)\n"
    " ORDER BY t.sequencial_titulo_receber";

// The titles to register on the invoice pages, with the account their boleto is issued on: those
// of key 10 (CRITERIO-00) and those of the notes of key 9 (CRITERIO-01); neither criterion, none.
const char* const kSqlParametrosPlugBoleto =
    "SELECT * FROM (\n"
    "SELECT t.sequencial_titulo_receber, t.valor, t.numero_titulo_banco, t.id_integracao_plugboleto,\n"
    "       NVL(t.sequencial_conta_corrente, NVL(t.seq_conta_corrente_default, b.seq_conta_corrente_default)) seq_conta_corrente_default,\n"
    "       t.codigo_banco, rel.sequencial_nota, rel.nota_saida\n"
    "  FROM ZORVA_FIN.TITULO_RECEBER t\n"
    "  LEFT JOIN ZORVA_FIN.BANCO b ON b.codigo_banco = t.codigo_banco\n"
    "  LEFT JOIN (SELECT r.sequencial_titulo_receber, MAX(r.sequencial_nota) sequencial_nota, MAX(ns.nota_saida) nota_saida\n"
    "               FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER r\n"
    "               LEFT JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.sequencial_nota = r.sequencial_nota\n"
    "              GROUP BY r.sequencial_titulo_receber) rel ON rel.sequencial_titulo_receber = t.sequencial_titulo_receber\n"
    " WHERE t.data_liquidacao IS NULL) T\n"
    " WHERE 1 = 0\n"
    "/*CRITERIO-00(R) OR T.SEQUENCIAL_TITULO_RECEBER IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 10) CRITERIO-00(R)*/\n"
    "/*CRITERIO-01(R) OR T.SEQUENCIAL_NOTA IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 9) CRITERIO-01(R)*/";

// The outgoing notes of the loading lists of key 13, or of those whose master list is there.
const char* const kSqlNotasPlugBoleto =
    "SELECT ns.sequencial_nota sequencial_nota_saida, ns.id_nota_fiscal\n"
    "  FROM ZORVA_MAT.NOTA_SAIDA ns\n"
    "  JOIN ZORVA_VEN.ROMANEIO r ON r.sequencial_romaneio = ns.sequencial_romaneio\n"
    " WHERE NVL(r.sequencial_romaneio_mestre, r.sequencial_romaneio) IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 13)\n"
    "    OR r.sequencial_romaneio IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 13)";

// The titles of the outgoing note of an NF-e.
const char* const kSqlNotaSaidaPlugBoleto =
    "SELECT r.sequencial_titulo_receber\n"
    "  FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER r\n"
    "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.sequencial_nota = r.sequencial_nota\n"
    " WHERE ns.id_nota_fiscal = :ID_NOTA_FISCAL";

// The boleto observation of an account that uses its own, else of its bank.
const char* const kSqlObsBancos =
    "SELECT CASE WHEN NVL(cc.UTILIZA_OBSERVACAO_BOLETO, 0) = 1 THEN cc.OBSERVACAO_BOLETO ELSE b.OBSERVACAO_BOLETO END OBSERVACAO_BOLETO\n"
    "  FROM ZORVA_FIN.BANCO b\n"
    "  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE cc ON cc.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE\n"
    " WHERE b.CODIGO_BANCO = :BANCO";

// The outgoing notes of the invoices of key 7, newest first; a note whose charge species (the
// order's, else the note's) is of type "CA" is printed as a duplicate. vovuvoru counts the orders
// of the note's loading list that a customer represents itself on, with a commission of
// composition "R".
const char* const kSqlDocumentosFinanceiros =
    "SELECT nf.codigo_empresa,\n"
    "       (SELECT COUNT(*) FROM ZORVA_VEN.PEDIDO o\n"
    "          JOIN ZORVA_FIN.ESPECIE_COMISSAO c ON c.sequencial_especie_comissao = o.sequencial_especie_comissao\n"
    "         WHERE o.sequencial_romaneio = n.sequencial_romaneio AND o.id_entidade_representante = o.id_entidade_cliente\n"
    "           AND c.composicao = 'R') vovuvoru,\n"
    "       CASE WHEN NVL(ep.tipo, ec.tipo) = 'CA' THEN 'S' ELSE 'N' END duplicata,\n"
    "       n.sequencial_nota sequencial_nota_saida, n.sequencial_romaneio, r.distribuir\n"
    "  FROM ZORVA_MAT.NOTA_SAIDA n\n"
    "  JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.id_nota_fiscal = n.id_nota_fiscal\n"
    "  LEFT JOIN ZORVA_VEN.ROMANEIO r ON r.sequencial_romaneio = n.sequencial_romaneio\n"
    "  LEFT JOIN ZORVA_VEN.PEDIDO p ON p.numero_pedido = n.numero_pedido\n"
    "  LEFT JOIN ZORVA_FIN.ESPECIE_COBRANCA ep ON ep.codigo_especie = p.especie_cobranca\n"
    "  LEFT JOIN ZORVA_FIN.ESPECIE_COBRANCA ec ON ec.codigo_especie = n.especie_cobranca\n"
    " WHERE n.id_nota_fiscal IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 7)\n"
    " ORDER BY n.sequencial_nota DESC";

// Orders of the loading list whose representative has commission type 3.
const char* const kSqlVerificaVovuvoru =
    "SELECT COUNT(*) QTDE FROM ZORVA_VEN.PEDIDO o\n"
    "  JOIN ZORVA_VEN.ENTIDADE e ON e.id_entidade = o.id_entidade_representante\n"
    " WHERE o.sequencial_romaneio = :sequencial_romaneio AND e.tipo_comissao = 3";

// The duplicates of the outgoing notes of key 8, for the customer print routines: one row per
// duplicate with the note, its customer and the title (number, due date, value).
const char* const kColunasDuplicata =
    "SELECT ns.sequencial_nota sequencial_nota_saida, nf.numero_documento, nf.serie, nf.data_emissao, nf.codigo_empresa,\n"
    "       nf.nome_dest, nf.cnpj_cpf_dest, nf.logradouro_dest || ', ' || nf.numero_dest endereco_dest,\n"
    "       nf.municipio_dest || ' - ' || nf.uf_dest cidade_dest,\n";

const char* const kOrigemDuplicata =
    "  FROM ZORVA_MAT.NOTA_SAIDA ns\n"
    "  JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.id_nota_fiscal = ns.id_nota_fiscal\n";

const char* const kNotasDuplicata = " WHERE ns.sequencial_nota IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 8)\n";

// One duplicate query: the note's columns, the duplicate's, and how the titles join the note.
QString sqlDuplicata(const char* duplicata, const char* juncao, const char* ordem)
{
    return QString::fromUtf8(kColunasDuplicata) + QString::fromUtf8(duplicata) + QString::fromUtf8(kOrigemDuplicata)
           + QString::fromUtf8(juncao) + QString::fromUtf8(kNotasDuplicata) + QStringLiteral(" ORDER BY ") + QString::fromUtf8(ordem);
}

const char* const kTitulo = "       t.numero_titulo, t.data_vencimento, t.valor\n";
const char* const kOrdemTitulos = "nf.numero_documento, t.data_vencimento, t.numero_titulo";

// The titles of each note.
QString sqlImpressaoDuplicata()
{
    return sqlDuplicata(kTitulo,
                        "  JOIN ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER rt ON rt.sequencial_nota = ns.sequencial_nota\n"
                        "  JOIN ZORVA_FIN.TITULO_RECEBER t ON t.sequencial_titulo_receber = rt.sequencial_titulo_receber\n",
                        kOrdemTitulos);
}

// Billing by method C raises the titles on the order before the invoice: the titles of the
// note's order.
QString sqlDuplicataMetodoC()
{
    return sqlDuplicata(kTitulo,
                        "  JOIN ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER rt ON rt.numero_pedido = ns.numero_pedido\n"
                        "  JOIN ZORVA_FIN.TITULO_RECEBER t ON t.sequencial_titulo_receber = rt.sequencial_titulo_receber\n",
                        kOrdemTitulos);
}

// Without titles: the note itself is the duplicate, due on its issue.
QString sqlDuplicataSemTitulo()
{
    return sqlDuplicata("       TO_CHAR(nf.numero_documento) numero_titulo, nf.data_emissao data_vencimento, nf.valor_total valor\n", "",
                        "nf.numero_documento");
}

// The titles of the note or of its order, with the order's representative.
QString sqlDuplicataVovuvoru()
{
    return sqlDuplicata("       t.numero_titulo, t.data_vencimento, t.valor, rep.nome representante\n",
                        "  JOIN ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER rt\n"
                        "    ON rt.sequencial_nota = ns.sequencial_nota OR (rt.sequencial_nota IS NULL AND rt.numero_pedido = ns.numero_pedido)\n"
                        "  JOIN ZORVA_FIN.TITULO_RECEBER t ON t.sequencial_titulo_receber = rt.sequencial_titulo_receber\n"
                        "  LEFT JOIN ZORVA_VEN.PEDIDO p ON p.numero_pedido = ns.numero_pedido\n"
                        "  LEFT JOIN ZORVA_VEN.ENTIDADE rep ON rep.id_entidade = p.id_entidade_representante\n",
                        kOrdemTitulos);
}

// The receivable titles of the outgoing notes of the invoices of key 7, one row per charge
// species, account (the correspondent account, else the title's, else the bank's default) and
// supplier authorisation, with the account's number and check digit.
const char* const kSqlHomologacaoBoletos =
    "SELECT t.codigo_especie_cobranca, NVL(t.seq_conta_correspondente, NVL(t.sequencial_conta_corrente, b.seq_conta_corrente_default)) conta,\n"
    "       t.supplier_codigo_autorizacao, cc.numero_conta || '-' || cc.digito numero_conta\n"
    "  FROM ZORVA_FIN.TITULO_RECEBER t\n"
    "  JOIN ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER r ON r.sequencial_titulo_receber = t.sequencial_titulo_receber\n"
    "  JOIN ZORVA_MAT.NOTA_SAIDA n ON n.sequencial_nota = r.sequencial_nota\n"
    "  LEFT JOIN ZORVA_FIN.BANCO b ON b.codigo_banco = t.codigo_banco\n"
    "  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE cc\n"
    "    ON cc.sequencial_conta_corrente = NVL(t.seq_conta_correspondente, NVL(t.sequencial_conta_corrente, b.seq_conta_corrente_default))\n"
    " WHERE n.id_nota_fiscal IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 7)\n"
    " GROUP BY t.codigo_especie_cobranca, NVL(t.seq_conta_correspondente, NVL(t.sequencial_conta_corrente, b.seq_conta_corrente_default)),\n"
    "          t.supplier_codigo_autorizacao, cc.numero_conta, cc.digito";

// Customer duplicate prints the setting may name.
const char* const kRotinasDuplicata[] = {"EX_EDOC_IMPRESSAO_DUPLICATA_MOLDARIVEN", "EX_EDOC_IMPRESSAO_DUPLICATA_TORVALINE",
                                         "EX_IMPRESSAO_DUPLICATA_MOLDARIVEN"};

const char* const kSqlSolicitaPlugBoleto =
    "SELECT t.sequencial_titulo_receber, t.valor, t.id_integracao_plugboleto\n"
    "  FROM ZORVA_FIN.TITULO_RECEBER t\n"
    " WHERE t.sequencial_titulo_receber IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 12)";

} // namespace

void TF_eDoc::criaDocumentos()
{
    Q_Documentos_Financeiros =
        CriaConsultaTela(this, QStringLiteral("Q_Documentos_Financeiros"), QString::fromUtf8(kSqlDocumentosFinanceiros));
    Q_VerificaVovuvoru = CriaConsultaTela(this, QStringLiteral("Q_VerificaVovuvoru"), QString::fromUtf8(kSqlVerificaVovuvoru));
    Q_Impressao_Duplicata = CriaConsultaTela(this, QStringLiteral("Q_Impressao_Duplicata"), sqlImpressaoDuplicata());
    Q_Impressao_Duplicata_MetodoC = CriaConsultaTela(this, QStringLiteral("Q_Impressao_Duplicata_MetodoC"), sqlDuplicataMetodoC());
    Q_DuplicataSemTitulo = CriaConsultaTela(this, QStringLiteral("Q_DuplicataSemTitulo"), sqlDuplicataSemTitulo());
    Q_Duplicata_Vovuvoru = CriaConsultaTela(this, QStringLiteral("Q_Duplicata_Vovuvoru"), sqlDuplicataVovuvoru());
    criaRelatoriosDocumentos();
    // The paper panel's button does what the toolbar's does.
    btnDocumentosPy->OnClick = ui::handler(this, &TF_eDoc::btnDocumentosClick);
}

db::Dataset* TF_eDoc::escolherSqlDuplicata(const QString& ramo, int vovuvoru, const QString& distribuir, int representantesTipo3) const
{
    if (ramo != QLatin1String("FRIG") && ramo != QLatin1String("SOAP"))
        return Q_Impressao_Duplicata;
    if (vovuvoru > 0 || distribuir == QLatin1String("C"))
        return Q_Duplicata_Vovuvoru;
    return representantesTipo3 > 0 ? Q_DuplicataSemTitulo : Q_Impressao_Duplicata_MetodoC;
}

namespace {

bool paginaCTe(const TF_eDoc& tela)
{
    return tela.verificaPaginaCTe() || tela.verificaPaginaMDFe();
}

} // namespace

void TF_eDoc::atualizarNotasPlugBoleto()
{
    criaConsultasPlugBoleto();
    // The CT-e page's titles follow its ticked CT-es.
    if (paginaCTe(*this)) {
        selecionarCTe();
    } else if (paginaRomaneioVisivel()) {
        Q_NotasPlugBoleto->Close();
        Q_NotasPlugBoleto->Open();
    } else if (PageControl1->ActivePage() == TabSheetNFe) {
        Q_NotaSaidaPlugBoleto->Close();
        Q_NotaSaidaPlugBoleto->Open();
    }
}

void TF_eDoc::criaConsultasPlugBoleto()
{
    if (Q_ParametrosPlugBoleto)
        return;
    Q_ParametrosPlugBoleto = CriaConsultaTela(this, QStringLiteral("Q_ParametrosPlugBoleto"), QString::fromUtf8(kSqlParametrosPlugBoleto));
    FSQLPlugBoleto = Q_ParametrosPlugBoleto->SQL.Text();
    Q_ParametrosPlugBoleto->BeforeOpen = [this](db::Dataset&) {
        if (!paginaCTe(*this))
            Visi();
    };
    Q_SolicitaPlugBoleto = CriaConsultaTela(this, QStringLiteral("Q_SolicitaPlugBoleto"), QString::fromUtf8(kSqlSolicitaPlugBoleto));
    Q_NotasPlugBoleto = CriaConsultaTela(this, QStringLiteral("Q_NotasPlugBoleto"), QString::fromUtf8(kSqlNotasPlugBoleto));
    Q_NotasPlugBoleto->BeforeOpen = [this](db::Dataset&) { Q_NotasPlugBoletoBeforeOpen(); };
    Q_NotaSaidaPlugBoleto =
        CriaConsultaTela(this, QStringLiteral("Q_NotaSaidaPlugBoleto"), QString::fromUtf8(kSqlNotaSaidaPlugBoleto));
    Q_NotaSaidaPlugBoleto->BeforeOpen = [this](db::Dataset&) { Q_NotaSaidaPlugBoletoBeforeOpen(); };
    Q_Obs_Bancos = CriaConsultaTela(this, QStringLiteral("Q_Obs_Bancos"), QString::fromUtf8(kSqlObsBancos));
    Q_Obs_Bancos->BeforeOpen = [this](db::Dataset&) { Q_Obs_BancosBeforeOpen(); };
}

void TF_eDoc::restaurarSQLPlugBoleto()
{
    criaConsultasPlugBoleto();
    Q_ParametrosPlugBoleto->Close();
    Q_ParametrosPlugBoleto->SQL.SetText(paginaCTe(*this) ? QString::fromUtf8(kSqlParametrosPlugBoletoCTe) : FSQLPlugBoleto);
    Q_ParametrosPlugBoleto->Open();
}

void TF_eDoc::Visi()
{
    db::Dataset& q = *Q_ParametrosPlugBoleto;
    const auto chaves = [](int chave, db::Dataset& origem, const QString& campo) {
        LimpaClausulaIn(chave);
        if (!origem.Active())
            return;
        for (origem.First(); !origem.Eof(); origem.Next())
            GravaClausulaIn(chave, origem.FieldByName(campo).AsFloat());
    };
    if (paginaRomaneioVisivel()) {
        chaves(9, *Q_NotasPlugBoleto, QStringLiteral("sequencial_nota_saida"));
        AtivaTrechoSQL(q, {QStringLiteral("CRITERIO-00")}, false);
        AtivaTrechoSQL(q, {QStringLiteral("CRITERIO-01")}, true);
    } else if (PageControl1->ActivePage() == TabSheetNFe) {
        chaves(10, *Q_NotaSaidaPlugBoleto, QStringLiteral("SEQUENCIAL_TITULO_RECEBER"));
        AtivaTrechoSQL(q, {QStringLiteral("CRITERIO-00")}, true);
        AtivaTrechoSQL(q, {QStringLiteral("CRITERIO-01")}, false);
    }
    q.SQL.Add(QStringLiteral(" ORDER BY T.NOTA_SAIDA, T.SEQUENCIAL_TITULO_RECEBER "));
}

void TF_eDoc::Q_NotasPlugBoletoBeforeOpen()
{
    LimpaClausulaIn(13);
    if (!Q_Romaneio->Active())
        return;
    for (Q_Romaneio->First(); !Q_Romaneio->Eof(); Q_Romaneio->Next())
        GravaClausulaIn(13, Q_Romaneio->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).AsFloat());
}

void TF_eDoc::Q_NotaSaidaPlugBoletoBeforeOpen()
{
    Q_NotaSaidaPlugBoleto->ParamByName(QStringLiteral("ID_NOTA_FISCAL"))
        .SetValue(Q_NFe->Active() && !Q_NFe->IsEmpty() ? Q_NFe->FieldByName(QStringLiteral("ID_NOTA_FISCAL")).Value() : QVariant());
}

void TF_eDoc::Q_Obs_BancosBeforeOpen()
{
    Q_Obs_Bancos->ParamByName(QStringLiteral("BANCO")).SetValue(Q_ParametrosPlugBoleto->FieldByName(QStringLiteral("CODIGO_BANCO")).Value());
    Q_Obs_Bancos->ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
        .SetValue(Q_ParametrosPlugBoleto->FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value());
}

QString TF_eDoc::buscarTipoRemessa()
{
    atualizarNotasPlugBoleto();
    restaurarSQLPlugBoleto();
    QVariant tipo;
    if (!Q_ParametrosPlugBoleto->IsEmpty()) {
        Q_ParametrosPlugBoleto->First();
        tipo = db::Query::scalar(BaseDados(),
                                 QStringLiteral("SELECT tipo_remessa FROM ZORVA_FIN.CONTA_CORRENTE WHERE sequencial_conta_corrente = :c"),
                                 {{QStringLiteral("c"), Q_ParametrosPlugBoleto->FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value()}});
    }
    const QString remessa = tipo.toString().trimmed();
    return remessa.isEmpty() ? QStringLiteral("SM") : remessa;
}

namespace {

bool paisParaguai()
{
    const QVariant pais = ValorConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA"));
    return !pais.isNull() && pais.toInt() == 5860;
}

} // namespace

void TF_eDoc::btnDocumentosClick(QObject*)
{
    const QString remessa = buscarTipoRemessa();
    if (remessa == QLatin1String("PM") || remessa == QLatin1String("PA")) {
        enviarBoletosPlugBoleto();
        return;
    }
    if (remessa != QLatin1String("SM"))
        return;
    // Where invoices are printed on paper the panel's buttons stand for the toolbar's.
    const bool papel = paisParaguai();
    const auto habilitar = [this, papel](bool sim) {
        if (papel)
            habilitaControlesImpressao(sim, false);
        else
            habilitarBotoes(sim, false);
    };
    habilitar(false);
    try {
        if (verificaPaginaCTe() || verificaPaginaMDFe()) {
            LimpaClausulaIn(16);
            try {
                db::Dataset& selecao = *selecionarCTe();
                for (selecao.First(); !selecao.Eof(); selecao.Next())
                    GravaClausulaIn(16, selecao.FieldByName(QStringLiteral("id_cte")).AsFloat());
            } catch (const std::exception&) {
            }
            ServicoTela<ServicoModelosDocumento>::Cria(this)->abrirImpressaoDocumentos(this);
            // The letters the companion documents printed.
            geraNotaEntradaCartaFrete();
        } else {
            imprimirDocumentosFinanceiros();
        }
    } catch (...) {
        habilitar(true);
        throw;
    }
    habilitar(true);
}

void TF_eDoc::abrirDocumentosFinanceiros(db::Dataset& notas, bool somenteAutorizadas)
{
    LimpaClausulaIn(7);
    for (notas.First(); !notas.Eof(); notas.Next())
        if (!somenteAutorizadas || notas.FieldByName(QStringLiteral("situacao")).AsString().startsWith(QLatin1Char('A')))
            GravaClausulaIn(7, notas.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat());
    Q_Documentos_Financeiros->Close();
    Q_Documentos_Financeiros->Open();
}

namespace {

// The notes of the financial rows go under key 8 (duplicates) or 9 (boletos); which kinds there were.
struct NotasFinanceiras {
    bool duplicatas = false;
    bool boletos = false;
};

NotasFinanceiras separarNotas(db::Dataset& financeiros, bool comDuplicatas)
{
    NotasFinanceiras r;
    if (comDuplicatas)
        LimpaClausulaIn(8);
    LimpaClausulaIn(9);
    for (financeiros.First(); !financeiros.Eof(); financeiros.Next()) {
        const bool duplicata = financeiros.FieldByName(QStringLiteral("duplicata")).AsString() == QLatin1String("S");
        if (duplicata && !comDuplicatas)
            continue;
        GravaClausulaIn(duplicata ? 8 : 9, financeiros.FieldByName(QStringLiteral("sequencial_nota_saida")).AsFloat());
        (duplicata ? r.duplicatas : r.boletos) = true;
    }
    financeiros.First();
    return r;
}

double empresaDasNotas(db::Dataset& financeiros)
{
    financeiros.First();
    return financeiros.IsEmpty() ? 0 : financeiros.FieldByName(QStringLiteral("codigo_empresa")).AsFloat();
}

} // namespace

void TF_eDoc::imprimirDocumentosFinanceiros()
{
    abrirDocumentosFinanceiros(*selecionarNFe(), false);
    db::Dataset& financeiros = *Q_Documentos_Financeiros;
    const double empresa = empresaDasNotas(financeiros);
    int representantesTipo3 = 0;
    if (!financeiros.IsEmpty()) {
        Q_VerificaVovuvoru->Close();
        Q_VerificaVovuvoru->ParamByName(QStringLiteral("sequencial_romaneio"))
            .SetValue(financeiros.FieldByName(QStringLiteral("sequencial_romaneio")).Value());
        Q_VerificaVovuvoru->Open();
        representantesTipo3 = int(Q_VerificaVovuvoru->FieldByName(QStringLiteral("QTDE")).AsInteger());
    }
    sql_impressao_duplicata = escolherSqlDuplicata(RamoAtividadeEmpresa(qint64(empresa)),
                                                   int(financeiros.FieldByName(QStringLiteral("vovuvoru")).AsInteger()),
                                                   financeiros.FieldByName(QStringLiteral("distribuir")).AsString(), representantesTipo3)
                                  ->SQL.Text();
    const NotasFinanceiras notas = separarNotas(financeiros, true);
    const auto gerador = ServicoTela<ServicoBoleto>::Cria(this);
    const auto limpar = [] {
        for (int chave : {7, 8, 9})
            LimpaClausulaIn(chave);
    };
    try {
        if (notas.duplicatas) {
            const QString layout = ValorConfiguracao(QStringLiteral("imprime_duplicata")).toString().trimmed().toUpper();
            const bool cliente = std::any_of(std::begin(kRotinasDuplicata), std::end(kRotinasDuplicata),
                                             [&](const char* nome) { return layout == QLatin1String(nome); });
            if (layout == QLatin1String("PADRAO"))
                gerador->visualizarDuplicataPadrao(empresa);
            else if (cliente) {
                if (const RotinasImpressao::Rotina rotina = RotinasImpressao::busca(layout))
                    rotina(*this);
                else
                    ui::MessageDlg(QStringLiteral("Não foi possível executar a impressão da(s) duplicata(s)!"), ui::mtError, ui::mbOK);
            } else if (!layout.isEmpty()) {
                ui::MessageDlg(QStringLiteral("Layout de Duplicata (") + layout
                                   + QStringLiteral(") não homologado para o eDoc! Verifique os parametros de configuração do sistema."),
                               ui::mtWarning, ui::mbOK);
                throw ui::Abort();
            }
        }
        db::Dataset& selecao = *selecionarNFe();
        verificaSelecaoAutorizada(selecao);
        if (notas.boletos) {
            if (verificarTitulosQuitados())
                ui::MessageDlg(QStringLiteral("Os Títulos a Receber estão baixados! Para reimprimir os boletos precisa ser feito direto "
                                              "no programa de Títulos a Receber."),
                               ui::mtWarning, ui::mbOK);
            else if (verificarHomologacaoBoletos())
                gerador->GerenciarGeracaoBoleto(empresa, false, opVisualizar, true, false);
        }
        selecao.First();
        QVoucher->Close();
        QVoucher->ParamByName(QStringLiteral("id_nota_fiscal")).SetValue(selecao.FieldByName(QStringLiteral("id_nota_fiscal")).Value());
        QVoucher->Open();
        if (!QVoucher->IsEmpty())
            MostraRelatorio(*ppVoucher, this);
    } catch (...) {
        limpar();
        throw;
    }
    limpar();
    // The pending stubs are a reminder: nothing of theirs stops the documents.
    try {
        Q_Relatorio->Close();
        Q_Relatorio->Open();
        if (!Q_Relatorio->IsEmpty())
            MostraRelatorio(*ppRelatorio, this);
    } catch (const std::exception&) {
    }
}

void TF_eDoc::enviarBoletosPlugBoleto()
{
    atualizarNotasPlugBoleto();
    restaurarSQLPlugBoleto();
    if (!Q_ParametrosPlugBoleto->IsEmpty()) {
        Q_ParametrosPlugBoleto->First();
        const QString nossoNumero = Q_ParametrosPlugBoleto->FieldByName(QStringLiteral("NUMERO_TITULO_BANCO")).AsString();
        if (nossoNumero.isEmpty() || nossoNumero == QLatin1String(".")) {
            for (; !Q_ParametrosPlugBoleto->Eof(); Q_ParametrosPlugBoleto->Next())
                gerarNossoNumero(Q_ParametrosPlugBoleto->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsFloat());
            restaurarSQLPlugBoleto();
        }
    }
    exibirLog(QStringLiteral("Incluindo Boletos no PlugBoleto. Por Favor, Aguarde..."));
    ui::Interaction::instance().setWaitCursor(true);
    try {
        ServicoTela<ServicoBoleto>::Cria(this)->IncluirBoletosPlugBoleto(*Q_ParametrosPlugBoleto, Q_Obs_Bancos, RichProgresso);
        ui::Interaction::instance().sleep(150);
    } catch (...) {
        ui::Interaction::instance().setWaitCursor(false);
        throw;
    }
    ui::Interaction::instance().setWaitCursor(false);
    imprimirBoletosPlugBoleto();
    for (int chave : {9, 10, 12, 13})
        LimpaClausulaIn(chave);
    fecharQueriesPlugBoleto();
}

void TF_eDoc::imprimirBoletosPlugBoleto()
{
    LimpaClausulaIn(12);
    for (Q_ParametrosPlugBoleto->First(); !Q_ParametrosPlugBoleto->Eof(); Q_ParametrosPlugBoleto->Next())
        GravaClausulaIn(12, Q_ParametrosPlugBoleto->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsFloat());
    Q_SolicitaPlugBoleto->Close();
    Q_SolicitaPlugBoleto->Open();
    if (Q_SolicitaPlugBoleto->IsEmpty())
        return;
    const auto servico = ServicoTela<ServicoBoleto>::Cria(this);
    servico->ConsultarBoletoPlugBoleto(*Q_SolicitaPlugBoleto, QStringLiteral("GESTAO_VENDAS"), QString(), QStringLiteral("E-DOC"));
    servico->ImprimirBoletosPlugBoleto(*Q_SolicitaPlugBoleto, QStringLiteral("Print"), QString());
}

// A title that cannot be numbered is told in red and keeps no number, so the registration leaves
// it out instead of sending ".".
void TF_eDoc::gerarNossoNumero(double titulo)
{
    try {
        db::TransactionGuard transacao(BaseDados());
        db::Query::run(BaseDados(), QStringLiteral("BEGIN zorva_fin.pkg_titulo_receber.geranossonumero(:p_sequencial_titulo_receber); END;"),
                       {{QStringLiteral("p_sequencial_titulo_receber"), qint64(titulo)}});
        transacao.commit();
    } catch (const std::exception&) {
        exibirLog(QStringLiteral("Não foi possível gerar o nosso número do título %1: ").arg(qint64(titulo))
                      + ui::exceptionMessage(std::current_exception()),
                  ui::clRed);
    }
}

void TF_eDoc::fecharQueriesPlugBoleto()
{
    for (db::Dataset* q : {Q_ParametrosPlugBoleto, Q_SolicitaPlugBoleto, Q_NotasPlugBoleto, Q_NotaSaidaPlugBoleto, Q_Obs_Bancos})
        if (q)
            q->Close();
}

void TF_eDoc::gerarBoletosNFe(db::Dataset& lista)
{
    lista.Close();
    lista.Open();
    const QString remessa = buscarTipoRemessa();
    if (remessa == QLatin1String("PM") || remessa == QLatin1String("PA"))
        enviarBoletosPlugBoleto();
    else if (remessa == QLatin1String("SM"))
        gerarBoletosLocais(lista, lista.FieldByName(QStringLiteral("linha_digitavel")).AsString().isEmpty() ? opEnviar : opReenviar);
}

void TF_eDoc::gerarBoletosLocais(db::Dataset& lista, int operacao)
{
    try {
        // The route first: on the loading-list page it reads the lists' notes into key 9, which
        // the invoices' notes then replace.
        const bool local = buscarTipoRemessa() == QLatin1String("SM");
        abrirDocumentosFinanceiros(lista, true);
        const double empresa = empresaDasNotas(*Q_Documentos_Financeiros);
        if (separarNotas(*Q_Documentos_Financeiros, false).boletos && local) {
            const auto gerador = ServicoTela<ServicoBoleto>::Cria(this);
            exibirLog(QString());
            if (verificarHomologacaoBoletos()) {
                exibirLog(QStringLiteral("Iniciando geração e envio dos Boletos..."));
                if (gerador->GerenciarGeracaoBoleto(empresa, true, TOperacaoBoleto(operacao), true, false))
                    exibirLog(QStringLiteral("Geração dos Boletos Concluída..."), ui::clGreen);
                else
                    exibirLog(QStringLiteral("Falha no Envio dos Boletos!"), ui::clRed);
            }
        }
    } catch (const ui::Abort&) {
    } catch (const std::exception& e) {
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
    LimpaClausulaIn(7);
    LimpaClausulaIn(9);
}

bool TF_eDoc::verificarHomologacaoBoletos()
{
    db::Query grupos(BaseDados(), QString::fromUtf8(kSqlHomologacaoBoletos));
    grupos.exec();
    bool algum = false;
    while (grupos.next()) {
        algum = true;
        // A Supplier Pay title carries the supplier's own boleto.
        if (!grupos.value(QStringLiteral("supplier_codigo_autorizacao")).toString().isEmpty())
            continue;
        if (!BoletoHomologado(grupos.value(QStringLiteral("numero_conta")).toString(),
                              grupos.value(QStringLiteral("conta")).toLongLong(),
                              grupos.value(QStringLiteral("codigo_especie_cobranca")).toLongLong()))
            return false;
    }
    return algum;
}

void TF_eDoc::BtnCertificadosClick(QObject*)
{
    db::Dataset& selecao = *selecionarNFe();
    verificaSelecaoAutorizada(selecao);
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        // The certificate is of the invoice's outgoing note, for its company.
        db::Query nota(BaseDados(),
                       QStringLiteral("SELECT n.sequencial_nota, NVL(n.nota_saida, nf.numero_documento) nota_saida,\n"
                                      "       NVL(n.codigo_empresa, nf.codigo_empresa) codigo_empresa\n"
                                      "  FROM ZORVA_NFE.NOTA_FISCAL nf\n"
                                      "  LEFT JOIN ZORVA_MAT.NOTA_SAIDA n ON n.id_nota_fiscal = nf.id_nota_fiscal\n"
                                      " WHERE nf.id_nota_fiscal = :id ORDER BY n.sequencial_nota"));
        nota.bind(QStringLiteral("id"), selecao.FieldByName(QStringLiteral("id_nota_fiscal")).Value());
        nota.exec();
        nota.next();
        // Owned by the application, as its print routines find it by its global.
        TTemporario<TF_Rel_Nota_Avulsa_Certificado_Inspecao> dialogo(F_Rel_Nota_Avulsa_Certificado_Inspecao,
                                                                     new TF_Rel_Nota_Avulsa_Certificado_Inspecao());
        dialogo->vCodigoEmpresa = nota.value(QStringLiteral("codigo_empresa")).toInt();
        dialogo->vSequencialNotaSaida = nota.value(QStringLiteral("sequencial_nota")).toLongLong();
        dialogo->vNotaSaida = nota.value(QStringLiteral("nota_saida")).toLongLong();
        dialogo->ShowModal();
    }
}

} // namespace zorva
