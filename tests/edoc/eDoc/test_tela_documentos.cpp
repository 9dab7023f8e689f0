// The "Documentos" and "Certificados" buttons of the manager screen: the routing of boletos by
// the remittance type of the account, the companion documents of the CT-e page, the duplicates
// by layout and by the loading list's representatives, the authorisation, settlement and
// homologation checks before the boletos, the return vouchers and the pending delivery stubs
// read back from their PDFs, the paper panel's button, the boleto hand-off after a send, and the
// certificate dialog opened for each selected invoice.
#include "ServicoFalso.h"
#include "TelaNFeFixture.h"

#include "main/CaseName.h"

#include "cte/U_CteApoio.h"
#include "edoc/services/ServicosDocumentos.h"
#include "edoc/printing/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"
#include "fakes/FakeSpooler.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "shell/U_Preview.h"

#include <QRegularExpression>

#include <QProcess>
#include <QTemporaryDir>

namespace zorva::edoc_test {
namespace {

constexpr qint64 kVenda = 1001;      // NF-e 5001 of MERCADO SUL (entity 201), outgoing note 1, loading list 1
constexpr qint64 kExportacao = 1004; // NF-e 5004, outgoing note 4

// The notes under a key, in order, as "1,4".
QString chave(int numero)
{
    db::Query q(BaseDados(), QStringLiteral("SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = :c ORDER BY numero"));
    q.bind(QStringLiteral("c"), numero);
    q.exec();
    QStringList r;
    while (q.next())
        r << QString::number(q.value(0).toLongLong());
    return r.join(QLatin1Char(','));
}

QString textoPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct BoletoFake : ServicoBoleto {
    static inline QStringList chamadas;
    static inline bool resultado = true;
    // Whether the toolbar's and the paper panel's buttons were on while the boletos were made.
    static inline QStringList botoes;
    bool GerenciarGeracaoBoleto(double empresa, bool soSeNaoExistir, TOperacaoBoleto operacao, bool enviar, bool linha) override
    {
        chamadas << QStringLiteral("gerar:%1:%2:%3:%4:%5 notas %6")
                        .arg(empresa)
                        .arg(int(soSeNaoExistir))
                        .arg(int(operacao))
                        .arg(int(enviar))
                        .arg(int(linha))
                        .arg(chave(9));
        if (F_eDoc)
            botoes << QStringLiteral("%1%2").arg(int(F_eDoc->btnDocumentos->isEnabled())).arg(int(F_eDoc->btnDocumentosPy->isEnabled()));
        return resultado;
    }
    void visualizarDuplicataPadrao(double) override { chamadas << QStringLiteral("duplicata notas ") + chave(8); }
    void IncluirBoletosPlugBoleto(db::Dataset& p, db::Dataset*, ui::TRichEdit*) override { chamadas << QStringLiteral("incluir:%1").arg(p.RecordCount()); }
    void ConsultarBoletoPlugBoleto(db::Dataset&, const QString& origem, const QString&, const QString& fonte) override
    {
        chamadas << QStringLiteral("consultar:") + origem + QLatin1Char(':') + fonte;
    }
    void ImprimirBoletosPlugBoleto(db::Dataset&, const QString& modo, const QString&) override
    {
        chamadas << QStringLiteral("imprimir:") + modo;
    }
};

struct ModelosFake : ServicoModelosDocumento {
    static inline QStringList chamadas;
    void abrirImpressaoDocumentos(QWidget*) override { chamadas << QStringLiteral("companheiros ") + chave(16); }
    void ImprimeDocumentoSemTela(double, const QMap<QString, QString>&) override {}
};

class Documentos : public TelaNFeFixture {
protected:
    Documentos()
    {
        BoletoFake::chamadas.clear();
        BoletoFake::botoes.clear();
        BoletoFake::resultado = true;
        ModelosFake::chamadas.clear();
        db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL IN (1001, 1004)"));
        linhaUnica(QStringLiteral("ZORVA.CONFIG_ZORVA"), {}, {{"CODIGO_PAIS_EMPRESA", 1058}}, QStringLiteral("CODIGO_PAIS_EMPRESA = 1058"));
        linhaUnica(QStringLiteral("ZORVA_VEN.PARAMETROS"), QStringLiteral("CODIGO_EMPRESA = 1"), {{"CODIGO_EMPRESA", 1}},
                   QStringLiteral("UTILIZA_NFE = 1"));
        if (db.count(QStringLiteral("ZORVA_FIN.CLIENTE"), QStringLiteral("CODIGO_CLIENTE = 201")) == 0)
            db.insert(QStringLiteral("ZORVA_FIN.CLIENTE"), {{"CODIGO_CLIENTE", 201}, {"ID_ENTIDADE", 201}});
    }

    void linhaUnica(const QString& tabela, const QString& onde, const test::Values& chave, const QString& valores)
    {
        if (db.count(tabela, onde) == 0)
            db.insert(tabela, chave);
        db.exec(QStringLiteral("UPDATE %1 SET %2%3").arg(tabela, valores, onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde));
    }

    // A receivable title of outgoing note 1 (or of its order) on account 601 of bank 9341.
    void titulo(qint64 id, const test::Values& extras = {})
    {
        test::Values linha{{"SEQUENCIAL_TITULO_RECEBER", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_TITULO", QStringLiteral("T%1").arg(id)},
                           {"VALOR", 672.5}, {"CODIGO_ESPECIE_COBRANCA", 1}, {"CODIGO_BANCO", 9341}, {"SEQUENCIAL_CONTA_CORRENTE", 601}};
        for (const auto& [coluna, valor] : extras)
            linha.push_back({coluna, valor});
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), linha);
        db.insert(QStringLiteral("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"),
                  {{"ID_RELACIONAMENTO_TITULO_REC", id}, {"SEQUENCIAL_TITULO_RECEBER", id}, {"SEQUENCIAL_NOTA", 1}});
    }

    void contas()
    {
        db.insert(QStringLiteral("ZORVA_FIN.BANCO"), {{"CODIGO_BANCO", 9341}, {"NOME", "BANCO DEMO"}, {"SEQ_CONTA_CORRENTE_DEFAULT", 602}});
        db.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
                  {{"SEQUENCIAL_CONTA_CORRENTE", 601}, {"CODIGO_BANCO", 9341}, {"NUMERO_CONTA", "3344"}, {"DIGITO", "7"}});
        db.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
                  {{"SEQUENCIAL_CONTA_CORRENTE", 602}, {"CODIGO_BANCO", 9341}, {"NUMERO_CONTA", "5566"}, {"DIGITO", "0"}});
    }

    void homologar(qint64 conta)
    {
        db.insert(QStringLiteral("ZORVA_FIN.HOMOLOGACAO_BOLETO"),
                  {{"ID_ESPECIE_COBRANCA", 1}, {"SEQUENCIAL_CONTA_CORRENTE", conta}, {"HOMOLOGADO", 1}});
    }

    // Note 1 with an open title on a homologated account: its boleto is made without a word.
    void boletoHomologado()
    {
        contas();
        titulo(81);
        homologar(601);
    }

    // The NF-e page of the invoice with its documents clicked.
    void clicarDocumentos(qint64 id, const std::function<void()>& antes = {}, const QString& botao = QStringLiteral("btnDocumentos"))
    {
        abrirNFe(id, [&](test::FormDriver& f) {
            if (antes)
                antes();
            f.click(botao);
            EXPECT_TRUE(tela->btnDocumentos->isEnabled());
        });
    }

    // The next previews shown go to PDF files whose text is kept in `previas`.
    void guardarPrevias(int quantas)
    {
        for (int i = 0; i < quantas; ++i)
            interacao.onModal(QStringLiteral("F_Preview"), [this](test::FormDriver& p) {
                const QString arquivo = pasta.filePath(QStringLiteral("previa%1.pdf").arg(previas.size()));
                F_Preview->ppViewer1->Report()->exportPdf(arquivo);
                previas << textoPdf(arquivo);
                p.close();
            });
    }

    ServicoFalso<ServicoBoleto, BoletoFake> boletos;
    ServicoFalso<ServicoModelosDocumento, ModelosFake> modelos;
    QTemporaryDir pasta;
    QStringList previas;
};

// ---- Routing by the account's remittance type (CT-e page) ----

struct Remessa {
    const char* nome;
    const char* tipo; // null: the account has none
    QStringList boletos;
    bool companheiros;
};

class RoteamentoDocumentos : public Documentos, public testing::WithParamInterface<Remessa> {};

TEST_P(RoteamentoDocumentos, TipoDeRemessaDaContaEscolheOCaminho)
{
    const QList<qint64> ids = emDigitacao(1);
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'A' WHERE ID_CTE = :id"), {{"id", ids[0]}});
    entregar(ids);
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_BANCO, TIPO_REMESSA) "
                           "VALUES (501, 1, :tipo)"),
            {{"tipo", GetParam().tipo ? QVariant(QString::fromLatin1(GetParam().tipo)) : QVariant()}});
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, VALOR, "
                           "NUMERO_TITULO_BANCO, SEQ_CONTA_CORRENTE_DEFAULT) VALUES (88001, 1, 150, '123', 501)"));
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.CTE_TITULO_RECEBER (ID_CTE_TITULO_RECEBER, ID_CTE, SEQUENCIAL_TITULO_RECEBER) "
                           "VALUES (88001, :id, 88001)"),
            {{"id", ids[0]}});
    abrir([&](test::FormDriver& f) {
        marcar(ids);
        f.click(QStringLiteral("btnDocumentos"));
        EXPECT_TRUE(tela->btnDocumentos->isEnabled());
    });
    EXPECT_EQ(BoletoFake::chamadas, GetParam().boletos);
    EXPECT_EQ(ModelosFake::chamadas,
              GetParam().companheiros ? QStringList{QStringLiteral("companheiros ") + QString::number(ids[0])} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, RoteamentoDocumentos,
    testing::Values(Remessa{"PA", "PA", {"incluir:1", "consultar:GESTAO_VENDAS:E-DOC", "imprimir:Print"}, false},
                    Remessa{"PM", "PM", {"incluir:1", "consultar:GESTAO_VENDAS:E-DOC", "imprimir:Print"}, false},
                    Remessa{"SM", "SM", {}, true}, Remessa{"SemTipo", nullptr, {}, true}, Remessa{"Outro", "XX", {}, false}),
    zorva::test::CaseName());

// The title has no nosso número and the numbering routine fails: a red line names the title and
// its number stays "." (the registration leaves such a title out).
TEST_F(Documentos, NossoNumeroQueFalhaFicaEmVermelhoNoLog)
{
    const QList<qint64> ids = emDigitacao(1);
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'A' WHERE ID_CTE = :id"), {{"id", ids[0]}});
    entregar(ids);
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_BANCO, TIPO_REMESSA) VALUES (501, 1, 'PA')"));
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, VALOR, "
                           "NUMERO_TITULO_BANCO, SEQ_CONTA_CORRENTE_DEFAULT) VALUES (88001, 1, 150, '.', 501)"));
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.CTE_TITULO_RECEBER (ID_CTE_TITULO_RECEBER, ID_CTE, SEQUENCIAL_TITULO_RECEBER) "
                           "VALUES (88001, :id, 88001)"),
            {{"id", ids[0]}});
    db.replaceRoutine(QStringLiteral("ZORVA_FIN.PKG_TITULO_RECEBER.GERANOSSONUMERO"),
                      [](auto&, auto&) -> QVariant { throw std::runtime_error("ORA-20001: Faixa de nosso número esgotada."); });
    QStringList log;
    QList<ui::TColor> cores;
    abrir([&](test::FormDriver& f) {
        marcar(ids);
        f.click(QStringLiteral("btnDocumentos"));
        log = tela->RichProgresso->Lines();
        for (int i = 0; i < log.size(); ++i)
            cores << tela->RichProgresso->LineColor(i);
    });
    const qsizetype linha = log.indexOf(QRegularExpression(QStringLiteral("^Não foi possível gerar o nosso número do título 88001: .*esgotada.*")));
    ASSERT_GE(linha, 0) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(cores[linha], ui::clRed);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NUMERO_TITULO_BANCO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 88001")).toString(),
              QStringLiteral("."));
}

// ---- Duplicates: the layout setting ----

struct LayoutDuplicata {
    const char* nome;
    const char* layout;
    QStringList boletos;  // calls of the boleto generator
    bool rotina;          // the customer routine ran
    const char* mensagem; // the message shown, or null
};

class DuplicataPorLayout : public Documentos, public testing::WithParamInterface<LayoutDuplicata> {};

TEST_P(DuplicataPorLayout, LayoutEscolheAImpressao)
{
    const LayoutDuplicata& caso = GetParam();
    db.insert(QStringLiteral("ZORVA_FIN.ESPECIE_COBRANCA"), {{"CODIGO_ESPECIE", 991}, {"DESCRICAO", "Carteira"}, {"TIPO", "CA"}});
    db.exec(QStringLiteral("UPDATE ZORVA_MAT.NOTA_SAIDA SET ESPECIE_COBRANCA = 991 WHERE SEQUENCIAL_NOTA = 1"));
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET IMPRIME_DUPLICATA = :l"), {{"l", QString::fromLatin1(caso.layout)}});
    bool rodou = false;
    RotinasImpressao::registra(QStringLiteral("EX_EDOC_IMPRESSAO_DUPLICATA_TORVALINE"), [&](TF_eDoc& t) { rodou = &t == tela.get(); });
    clicarDocumentos(kVenda, [&] {
        if (caso.mensagem)
            interacao.acknowledge(QString::fromUtf8(caso.mensagem));
    });
    RotinasImpressao::remove(QStringLiteral("EX_EDOC_IMPRESSAO_DUPLICATA_TORVALINE"));
    EXPECT_EQ(BoletoFake::chamadas, caso.boletos);
    EXPECT_EQ(rodou, caso.rotina);
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.CLAUSULA_IN"), QStringLiteral("CHAVE IN (7, 8, 9)")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, DuplicataPorLayout,
    testing::Values(
        LayoutDuplicata{"Vazio", "", {}, false, nullptr},
        LayoutDuplicata{"Padrao", "PADRAO", {"duplicata notas 1"}, false, nullptr},
        LayoutDuplicata{"PadraoMinusculo", "padrao", {"duplicata notas 1"}, false, nullptr},
        LayoutDuplicata{"RotinaRegistrada", "EX_EDOC_IMPRESSAO_DUPLICATA_TORVALINE", {}, true, nullptr},
        LayoutDuplicata{"RotinaAusente", "EX_IMPRESSAO_DUPLICATA_MOLDARIVEN", {}, false,
                        "Não foi possível executar a impressão da(s) duplicata(s)!"},
        LayoutDuplicata{"NaoHomologado", "MODELO_X", {}, false,
                        "Layout de Duplicata (MODELO_X) não homologado para o eDoc! Verifique os parametros de configuração do sistema."}),
    zorva::test::CaseName());

// ---- Duplicates: the query handed to the customer routine ----

struct ConsultaDuplicata {
    const char* nome;
    const char* ramo;
    const char* preparo; // SQL run before the click, or empty
    const char* consulta;
    QStringList titulos; // NUMERO_TITULO of the rows the chosen query gives
};

class DuplicataPorRepresentante : public Documentos, public testing::WithParamInterface<ConsultaDuplicata> {};

TEST_P(DuplicataPorRepresentante, ConsultaEscolhidaDaAsDuplicatasDaNota)
{
    const ConsultaDuplicata& caso = GetParam();
    db.insert(QStringLiteral("ZORVA_FIN.ESPECIE_COBRANCA"), {{"CODIGO_ESPECIE", 991}, {"DESCRICAO", "Carteira"}, {"TIPO", "CA"}});
    db.exec(QStringLiteral("UPDATE ZORVA_MAT.NOTA_SAIDA SET ESPECIE_COBRANCA = 991 WHERE SEQUENCIAL_NOTA = 1"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET RAMO_ATIVIDADE = :r WHERE CODIGO_EMPRESA = 1"), {{"r", caso.ramo}});
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET IMPRIME_DUPLICATA = 'EX_EDOC_IMPRESSAO_DUPLICATA_MOLDARIVEN'"));
    // A title of the note and one raised on its order before the invoice.
    titulo(71);
    db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), {{"SEQUENCIAL_TITULO_RECEBER", 72}, {"NUMERO_TITULO", "T72"}, {"VALOR", 10}});
    db.insert(QStringLiteral("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"),
              {{"ID_RELACIONAMENTO_TITULO_REC", 72}, {"SEQUENCIAL_TITULO_RECEBER", 72}, {"NUMERO_PEDIDO", 4512}});
    // Orders of loading list 1: the customer's own with an "R" commission, and one of representative 902.
    db.insert(QStringLiteral("ZORVA_FIN.ESPECIE_COMISSAO"), {{"SEQUENCIAL_ESPECIE_COMISSAO", 51}, {"COMPOSICAO", "R"}});
    db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", 902}, {"NOME", "REPRESENTANTE OESTE"}});
    db.insert(QStringLiteral("ZORVA_VEN.PEDIDO"), {{"NUMERO_PEDIDO", 4601}, {"SEQUENCIAL_ROMANEIO", 1}, {"ID_ENTIDADE_CLIENTE", 201},
                                                  {"ID_ENTIDADE_REPRESENTANTE", 902}, {"SEQUENCIAL_ESPECIE_COMISSAO", 51}});
    if (*caso.preparo)
        db.exec(QString::fromUtf8(caso.preparo));
    QString escolhida;
    QStringList titulos;
    RotinasImpressao::registra(QStringLiteral("EX_EDOC_IMPRESSAO_DUPLICATA_MOLDARIVEN"), [&](TF_eDoc& t) {
        for (const db::Dataset* q : {t.Q_Impressao_Duplicata, t.Q_Impressao_Duplicata_MetodoC, t.Q_DuplicataSemTitulo, t.Q_Duplicata_Vovuvoru})
            if (q->SQL.Text() == t.sql_impressao_duplicata)
                escolhida = q->objectName();
        db::Query q(BaseDados(), t.sql_impressao_duplicata);
        q.exec();
        while (q.next())
            titulos << q.value(QStringLiteral("NUMERO_TITULO")).toString();
    });
    clicarDocumentos(kVenda);
    RotinasImpressao::remove(QStringLiteral("EX_EDOC_IMPRESSAO_DUPLICATA_MOLDARIVEN"));
    EXPECT_EQ(escolhida, QString::fromLatin1(caso.consulta));
    EXPECT_EQ(titulos, caso.titulos);
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, DuplicataPorRepresentante,
    testing::Values(
        ConsultaDuplicata{"OutroRamo", "COMERCIO", "", "Q_Impressao_Duplicata", {"T71"}},
        ConsultaDuplicata{"FrigorificoMetodoC", "FRIG", "", "Q_Impressao_Duplicata_MetodoC", {"T72"}},
        ConsultaDuplicata{"ClienteRepresentaASi", "FRIG", "UPDATE ZORVA_VEN.PEDIDO SET ID_ENTIDADE_REPRESENTANTE = 201 WHERE NUMERO_PEDIDO = 4601",
                          "Q_Duplicata_Vovuvoru", {"T71", "T72"}},
        ConsultaDuplicata{"RomaneioDistribuido", "SOAP", "UPDATE ZORVA_VEN.ROMANEIO SET DISTRIBUIR = 'C' WHERE SEQUENCIAL_ROMANEIO = 1",
                          "Q_Duplicata_Vovuvoru", {"T71", "T72"}},
        ConsultaDuplicata{"RepresentanteTipo3", "FRIG", "UPDATE ZORVA_VEN.ENTIDADE SET TIPO_COMISSAO = 3 WHERE ID_ENTIDADE = 902",
                          "Q_DuplicataSemTitulo", {"5001"}}),
    zorva::test::CaseName());

// ---- Boletos: authorisation, settlement and homologation ----

struct CasoBoleto {
    const char* nome;
    const char* preparo;  // SQL run after the titles are in, or empty
    bool homologar601;    // account 601 homologated for the species
    bool homologar602;    // the bank's default account homologated
    const char* mensagem; // the message shown, or null
    QStringList boletos;
};

class BoletosDoDocumento : public Documentos, public testing::WithParamInterface<CasoBoleto> {};

TEST_P(BoletosDoDocumento, SoHomologadosEEmAbertoSaoGerados)
{
    const CasoBoleto& caso = GetParam();
    contas();
    titulo(81);
    if (*caso.preparo)
        db.exec(QString::fromUtf8(caso.preparo));
    if (caso.homologar601)
        homologar(601);
    if (caso.homologar602)
        homologar(602);
    clicarDocumentos(kVenda, [&] {
        if (caso.mensagem)
            interacao.acknowledge(QString::fromUtf8(caso.mensagem));
    });
    EXPECT_EQ(BoletoFake::chamadas, caso.boletos);
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.CLAUSULA_IN"), QStringLiteral("CHAVE IN (7, 8, 9)")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, BoletosDoDocumento,
    testing::Values(
        CasoBoleto{"Homologado", "", true, false, nullptr, {"gerar:1:0:2:1:0 notas 1"}},
        CasoBoleto{"SemHomologacao", "", false, true,
                   "ATENÇÃO: Não está homologada a impressão de boleto para a conta 3344-7, espécie de cobrança 00001", {}},
        CasoBoleto{"ContaCorrespondente", "UPDATE ZORVA_FIN.TITULO_RECEBER SET SEQ_CONTA_CORRESPONDENTE = 602", false, true, nullptr,
                   {"gerar:1:0:2:1:0 notas 1"}},
        CasoBoleto{"ContaPadraoDoBanco", "UPDATE ZORVA_FIN.TITULO_RECEBER SET SEQUENCIAL_CONTA_CORRENTE = NULL", false, true, nullptr,
                   {"gerar:1:0:2:1:0 notas 1"}},
        CasoBoleto{"BoletoDoFornecedor", "UPDATE ZORVA_FIN.TITULO_RECEBER SET SUPPLIER_CODIGO_AUTORIZACAO = 'SP-9'", false, false, nullptr,
                   {"gerar:1:0:2:1:0 notas 1"}},
        CasoBoleto{"TitulosBaixados", "UPDATE ZORVA_FIN.TITULO_RECEBER SET DATA_LIQUIDACAO = SYSDATE", true, false,
                   "Os Títulos a Receber estão baixados! Para reimprimir os boletos precisa ser feito direto no programa de Títulos a Receber.",
                   {}},
        CasoBoleto{"NotaNaoAutorizada", "UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = 1001", true, false,
                   "Não é permitido a impressão dos Documentos da(s) nota(s) 5001 pois somente é permitido a impressão de Documentos de "
                   "notas fiscais Autorizadas ou Emitidas em Contingência! ",
                   {}},
        CasoBoleto{"ContingenciaEmDigitacao", "UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'D', FORMA_EMISSAO = 5 WHERE ID_NOTA_FISCAL = 1001",
                   true, false, nullptr, {"gerar:1:0:2:1:0 notas 1"}}),
    zorva::test::CaseName());

// ---- Return vouchers and pending stubs ----

TEST_F(Documentos, VoucherDasDevolucoesComCreditoAindaNaoUsado)
{
    const auto devolucao = [&](int id, const char* opcao, int usado, double valor) {
        db.insert(QStringLiteral("ZORVA_NFE.NOTA_FISCAL"), {{"ID_NOTA_FISCAL", 8000 + id}, {"CODIGO_EMPRESA", 1}, {"VALOR_TOTAL", valor}});
        db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"),
                  {{"SEQUENCIAL_NOTA_ENTRADA", 7100 + id}, {"NOTA_ENTRADA", 7700 + id}, {"SERIE", "2"}, {"CODIGO_FORNECEDOR", 201},
                   {"ID_NOTA_FISCAL", 8000 + id}, {"OPCAO_DEVOLUCAO", opcao}, {"VOUCHER_UTILIZADO", usado},
                   {"DATA_EMISSAO", QDateTime(QDate(2025, 2, 14), QTime())}});
    };
    devolucao(1, "C", 0, 250);
    devolucao(2, "C", 1, 90);  // spent already
    devolucao(3, "T", 0, 40);  // returned for an exchange, no credit
    boletoHomologado();
    clicarDocumentos(kVenda, [&] { guardarPrevias(1); });
    ASSERT_EQ(previas.size(), 1);
    const QString& voucher = previas[0];
    for (const char* esperado : {"VOUCHER DE DEVOLUÇÃO", "MERCADO SUL ALIMENTOS LTDA", "7701", "14/02/2025", "250,00"})
        EXPECT_TRUE(voucher.contains(QString::fromUtf8(esperado))) << esperado << "\n" << voucher.toStdString();
    for (const char* ausente : {"7702", "7703", "90,00"})
        EXPECT_FALSE(voucher.contains(QString::fromUtf8(ausente))) << ausente;
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(Documentos, CanhotosPendentesDosClientesDoRomaneio)
{
    linhaUnica(QStringLiteral("ZORVA_VEN.PARAMETROS"), QStringLiteral("CODIGO_EMPRESA = 1"), {{"CODIGO_EMPRESA", 1}},
               QStringLiteral("IMPRIME_CANHOTO_PENDENTE_FAT = 1, CANHOTO_PENDENTE_DIAS = 30"));
    db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", 950}, {"NOME", "ATACADO NORTE"}});
    db.insert(QStringLiteral("ZORVA_FIN.CLIENTE"), {{"CODIGO_CLIENTE", 950}, {"ID_ENTIDADE", 950}});
    // The invoice's own note (loading list 1) has its stub back.
    db.exec(QStringLiteral("UPDATE ZORVA_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = 201, DATA_RETORNO_CANHOTO = SYSDATE WHERE SEQUENCIAL_NOTA = 1"));
    const auto nota = [&](int id, int cliente, int romaneio, int dias, const char* situacao, bool canhoto) {
        db.exec(QStringLiteral("INSERT INTO ZORVA_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, SITUACAO, SERIE, NUMERO_DOCUMENTO, "
                               "DATA_EMISSAO) VALUES (:id, 1, :s, '1', :n, SYSDATE - :d)"),
                {{"id", 9000 + id}, {"s", situacao}, {"n", 6600 + id}, {"d", dias}});
        db.exec(QStringLiteral("INSERT INTO ZORVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA, ID_NOTA_FISCAL, CODIGO_CLIENTE, SEQUENCIAL_ROMANEIO, "
                               "DATA_RETORNO_CANHOTO) VALUES (:id, :nf, :c, :r, CASE WHEN :canhoto = 1 THEN SYSDATE END)"),
                {{"id", 900 + id}, {"nf", 9000 + id}, {"c", cliente}, {"r", romaneio}, {"canhoto", int(canhoto)}});
    };
    nota(1, 201, 7, 45, "A", false);  // pending: listed
    nota(2, 201, 8, 45, "A", true);   // stub back
    nota(3, 201, 8, 10, "A", false);  // within the days
    nota(4, 201, 8, 60, "C", false);  // cancelled
    nota(5, 950, 9, 50, "A", false);  // a customer of another loading list
    nota(6, 950, 1, 2, "A", false);   // ... who is also on loading list 1: its old note is listed
    boletoHomologado();
    clicarDocumentos(kVenda, [&] {
        GravaClausulaIn(14, 1.0);
        guardarPrevias(1);
    });
    ASSERT_EQ(previas.size(), 1);
    const QString& relatorio = previas[0];
    for (const char* esperado : {"RELAÇÃO DE CANHOTOS PENDENTES", "MERCADO SUL ALIMENTOS LTDA", "6601", "45", "ATACADO NORTE", "6605", "50"})
        EXPECT_TRUE(relatorio.contains(QString::fromUtf8(esperado))) << esperado << "\n" << relatorio.toStdString();
    for (const char* ausente : {"6602", "6603", "6604", "6606"})
        EXPECT_FALSE(relatorio.contains(QString::fromUtf8(ausente))) << ausente << "\n" << relatorio.toStdString();
    EXPECT_LT(relatorio.indexOf(QStringLiteral("ATACADO NORTE")), relatorio.indexOf(QStringLiteral("MERCADO SUL"))) << "by customer";
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(Documentos, SemOpcaoDeCanhotosNadaMostra)
{
    db.exec(QStringLiteral("UPDATE ZORVA_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = 201 WHERE SEQUENCIAL_NOTA = 1"));
    boletoHomologado();
    clicarDocumentos(kVenda, [] { GravaClausulaIn(14, 1.0); });
    EXPECT_TRUE(interacao.messages().isEmpty()) << interacao.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(interacao.scriptDone());
}

// ---- The paper panel ----

struct CasoPapel {
    const char* nome;
    int pais;
    QString botoesDuranteAGeracao; // toolbar's "Documentos", panel's "Documentos": 1 on
};

class DocumentosDoPainelPapel : public Documentos, public testing::WithParamInterface<CasoPapel> {};

TEST_P(DocumentosDoPainelPapel, BotaoDoPainelFazOsDocumentos)
{
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET CODIGO_PAIS_EMPRESA = :p"), {{"p", GetParam().pais}});
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET UTILIZA_NFE = 0 WHERE CODIGO_EMPRESA = 1"));
    boletoHomologado();
    abrirNFe(kVenda, [&](test::FormDriver& f) {
        ASSERT_TRUE(tela->Pnl_Impressao->isVisible());
        f.click(QStringLiteral("btnDocumentosPy"));
        EXPECT_TRUE(tela->btnDocumentosPy->isEnabled());
    });
    EXPECT_EQ(BoletoFake::chamadas, QStringList{QStringLiteral("gerar:1:0:2:1:0 notas 1")});
    EXPECT_EQ(BoletoFake::botoes, QStringList{GetParam().botoesDuranteAGeracao});
}

INSTANTIATE_TEST_SUITE_P(Documentos, DocumentosDoPainelPapel,
                         testing::Values(CasoPapel{"Brasil", 1058, QStringLiteral("01")}, CasoPapel{"Paraguai", 5860, QStringLiteral("10")}),
                         zorva::test::CaseName());

// ---- The boleto hand-off after a send ----

TEST_F(Documentos, BoletosLocaisDepoisDoEnvioSoDasAutorizadas)
{
    boletoHomologado();
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'R' WHERE ID_NOTA_FISCAL = 1004"));
    QStringList log;
    abrirRomaneio({kVenda, kExportacao}, [&](test::FormDriver&) {
        tela->gerarBoletosLocais(*tela->selecionarNFe(), opEnviar);
        log = tela->RichProgresso->Lines();
    });
    EXPECT_EQ(BoletoFake::chamadas, QStringList{QStringLiteral("gerar:1:1:0:1:0 notas 1")});
    EXPECT_TRUE(log.contains(QStringLiteral("Iniciando geração e envio dos Boletos...")));
    EXPECT_TRUE(log.contains(QStringLiteral("Geração dos Boletos Concluída...")));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.CLAUSULA_IN"), QStringLiteral("CHAVE IN (7, 9)")), 0);
}

TEST_F(Documentos, FalhaDaGeracaoDepoisDoEnvioFicaNoLog)
{
    boletoHomologado();
    BoletoFake::resultado = false;
    QStringList vermelhas;
    abrirNFe(kVenda, [&](test::FormDriver&) {
        tela->gerarBoletosLocais(*tela->selecionarNFe(), opReenviar);
        vermelhas = linhas(ui::clRed);
    });
    EXPECT_EQ(BoletoFake::chamadas, QStringList{QStringLiteral("gerar:1:1:1:1:0 notas 1")});
    EXPECT_EQ(vermelhas, QStringList{QStringLiteral("Falha no Envio dos Boletos!")});
}

// ---- Certificates ----

class Certificados : public Documentos {
protected:
    Certificados()
    {
        db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET IMPRIME_CERTIFICADO_INSPECAO = 'ex_impressao_certificado_sanitario_corbanda'"));
        db.insert(QStringLiteral("ZORVA_VEN.PRODUTO"), {{"SEQUENCIAL_PRODUTO", 9801}, {"CODIGO_PRODUTO", "9801"},
                                                       {"DESCRICAO_CERTIFICADO", "CARNE BOVINA CONGELADA"}, {"ESPECIE_VOLUME", "CAIXA"}});
        for (const auto& [nota, numero] : {std::pair{1, 5001}, {4, 5004}}) {
            db.exec(QStringLiteral("UPDATE ZORVA_MAT.NOTA_SAIDA SET NOTA_SAIDA = :n, CODIGO_EMPRESA = 1, SITUACAO = 'I', CODIGO_CLIENTE = 201 "
                                   "WHERE SEQUENCIAL_NOTA = :s"),
                    {{"n", numero}, {"s", nota}});
            db.insert(QStringLiteral("ZORVA_MAT.ITEM_NOTA_SERVICO"),
                      {{"ID_ITEM_NOTA_SERVICO", 7000 + nota}, {"SEQUENCIAL_NOTA", nota}, {"SEQUENCIAL_PRODUTO", 9801}, {"DESCRICAO", "ITEM"},
                       {"UNIDADE", "KG"}, {"QUANTIDADE", 10}, {"PESO", 250}});
        }
    }

    // The dialog of each selected invoice: the note it got, then printed as a certificate.
    void imprimirCadaCertificado(int vezes)
    {
        for (int i = 0; i < vezes; ++i)
            interacao.onModal(QStringLiteral("F_Rel_Nota_Avulsa_Certificado_Inspecao"), [this](test::FormDriver& f) {
                ASSERT_NE(F_Rel_Nota_Avulsa_Certificado_Inspecao, nullptr);
                notas << QStringLiteral("%1/%2/%3")
                             .arg(F_Rel_Nota_Avulsa_Certificado_Inspecao->vCodigoEmpresa)
                             .arg(F_Rel_Nota_Avulsa_Certificado_Inspecao->vSequencialNotaSaida)
                             .arg(F_Rel_Nota_Avulsa_Certificado_Inspecao->vNotaSaida);
                f.choose(QStringLiteral("rgTipoDocumento"), QStringLiteral("Certificado Sanitário"));
                f.click(QStringLiteral("B_Imprime"));
                f.close();
            });
    }

    fakes::FakeSpooler impressoras;
    QStringList notas;
};

// The button shows on the NF-e page of an authorised manual invoice only.
TEST_F(Certificados, CertificadoDaNotaManualAutorizada)
{
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET ORIGEM = 'A', SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 1001"));
    abrirNFe(kVenda, [&](test::FormDriver& f) {
        ASSERT_TRUE(tela->BtnCertificados->isVisible());
        imprimirCadaCertificado(1);
        f.click(QStringLiteral("BtnCertificados"));
    });
    EXPECT_EQ(notas, QStringList{QStringLiteral("1/1/5001")});
    ASSERT_EQ(impressoras.jobs.size(), 1u);
    const QByteArray& pagina = impressoras.jobs.at(0).raw;
    EXPECT_TRUE(pagina.contains("CARNE BOVINA CONGELADA"));
    EXPECT_TRUE(pagina.contains("MERCADO SUL ALIMENTOS LTDA"));
    EXPECT_TRUE(pagina.contains("5001"));
    EXPECT_EQ(F_Rel_Nota_Avulsa_Certificado_Inspecao, nullptr) << "released after use";
    EXPECT_TRUE(interacao.scriptDone());
}

struct CasoBotaoCertificados {
    const char* nome;
    const char* origem;
    const char* situacao;
};

class BotaoCertificados : public Certificados, public testing::WithParamInterface<CasoBotaoCertificados> {};

TEST_P(BotaoCertificados, EscondidoForaDaNotaManualAutorizada)
{
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET ORIGEM = :o, SITUACAO = :s, FORMA_EMISSAO = 1 WHERE ID_NOTA_FISCAL = 1001"),
            {{"o", GetParam().origem}, {"s", GetParam().situacao}});
    abrirNFe(kVenda, [&](test::FormDriver&) { EXPECT_FALSE(tela->BtnCertificados->isVisible()); });
    EXPECT_TRUE(impressoras.jobs.empty());
    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Casos, BotaoCertificados,
                         testing::Values(CasoBotaoCertificados{"manualEmProcessamento", "A", "P"},
                                         CasoBotaoCertificados{"faturadaAutorizada", "F", "A"}),
                         [](const testing::TestParamInfo<CasoBotaoCertificados>& info) { return std::string(info.param.nome); });

TEST_F(Certificados, NoRomaneioFicaEscondido)
{
    abrirRomaneio({kVenda, kExportacao}, [&](test::FormDriver&) { EXPECT_FALSE(tela->BtnCertificados->isVisible()); });
    EXPECT_TRUE(interacao.scriptDone());
}

} // namespace
} // namespace zorva::edoc_test
