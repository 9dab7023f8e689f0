// The EPEC contingency list and the manager screen's EPEC alert, against the fake manager: the
// NF-es listed and the counters, the ticks that follow the rows the grid shows, "&Transmitir"
// without ticks, "&Resolver" building the ticked NF-es again before the manager's resolve, an
// NF-e authorised by the processing still listed, a failed regeneration that stops everything,
// the regeneration's items by the note's origin, the alert's count and timer, its button only in
// normal mode and the control without an interval.
#include "TelaNFeFixture.h"

#include "database/FaultInjector.h"
#include "edoc/dialogs/U_eDocContingenciaEPEC.h"
#include "main/CaseName.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Colors.h"

namespace zorva::edoc_test {
namespace {

constexpr qint64 kVenda = 1001;      // number 5001, company 1
constexpr qint64 kRejeitada = 1006;  // number 5006, company 1
constexpr qint64 kSemDestino = 1005; // number 5005, company 1
constexpr qint64 kAutorizada = 1004; // number 5004, company 1
constexpr qint64 kFilial = 1007;     // number 7001, company 2

struct Chamada {
    QString rotina;
    QVariant id;
    QString origem;
};

class ContingenciaEPEC : public TelaNFeFixture {
protected:
    ContingenciaEPEC()
    {
        db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET ATIVA_CONTROLE_EPEC = 1, CONTROLE_EPEC_INTERVALO = 5 "
                               "WHERE CODIGO_EMPRESA = 1"));
        epec(kVenda, "P");
        epec(kRejeitada, "R");
        epec(kSemDestino, "P");
        db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET ID_ENTIDADE_DEST = NULL WHERE ID_NOTA_FISCAL = :id"),
                {{"id", kSemDestino}});
        epec(kAutorizada, "A");
        db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SEQUENCIAL_NOTA = ID_NOTA_FISCAL - 1000"));
        // The regeneration is recorded, and writes into the NF-e, so that its commit shows.
        for (const char* rotina : {"ZORVA_NFE.PKG_NOTA_FISCAL.GERAR_NFE", "ZORVA_NFE.PKG_ITEM_NOTA.GERAR_ITEM_NFE"}) {
            const QString nome = QString::fromLatin1(rotina);
            db.connection().routines().add(nome, db::RoutineAccess::Writes, [this, nome](db::Connection& c, db::RoutineArgs& a) {
                chamadas.push_back({nome, db::argument(a, 0), db::argument(a, 1).toString()});
                if (nome.endsWith(QLatin1String("GERAR_NFE"))) {
                    db::Query::run(c, QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET NATUREZA_OPERACAO = 'REGERADA' "
                                                     "WHERE SEQUENCIAL_NOTA = :seq"),
                                   {{QStringLiteral("seq"), db::argument(a, 0)}});
                    if (db::argument(a, 0).toLongLong() == falhaNaNota)
                        throw db::DbError(QStringLiteral("ORA-20005: Nota sem itens para gerar a NF-e."));
                }
                return QVariant();
            });
        }
    }

    void epec(qint64 id, const char* s)
    {
        db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET FORMA_EMISSAO = 4, SITUACAO = :s WHERE ID_NOTA_FISCAL = :id"),
                {{"s", s}, {"id", id}});
    }

    // The manager on the NF-e page, and the EPEC list opened from its alert and driven.
    void abrirLista(const std::function<void(TF_eDocContingenciaEPEC&, test::FormDriver&)>& usar)
    {
        abrirNFe(kVenda, [&](test::FormDriver& f) {
            interacao.onModal(QStringLiteral("F_eDocContingenciaEPEC"), [&](test::FormDriver& d) {
                EXPECT_EQ(F_eDocContingenciaEPEC, &d.form());
                usar(static_cast<TF_eDocContingenciaEPEC&>(d.form()), d);
                d.close();
            });
            f.click(QStringLiteral("btnContingencia"));
        });
        EXPECT_EQ(F_eDocContingenciaEPEC, nullptr);
    }

    // The ids the list holds, in its order, each with its tick, whatever the grid filters.
    static QList<QPair<qint64, int>> linhas(TF_eDocContingenciaEPEC& lista)
    {
        db::Dataset& q = *lista.Q_Nota;
        const bool filtrado = q.Filtered();
        q.SetFiltered(false);
        QList<QPair<qint64, int>> r;
        for (q.First(); !q.Eof(); q.Next())
            r.append({q.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger(), int(q.FieldByName(QStringLiteral("sel")).AsInteger())});
        q.SetFiltered(filtrado);
        return r;
    }

    static void marcarSo(TF_eDocContingenciaEPEC& lista, const QList<qint64>& ids)
    {
        db::Dataset& q = *lista.Q_Nota;
        for (q.First(); !q.Eof(); q.Next()) {
            q.Edit();
            q.FieldByName(QStringLiteral("sel")).SetAsInteger(ids.contains(q.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger()) ? 1 : 0);
            q.Post();
        }
    }

    QList<qint64> chave(int numero)
    {
        QList<qint64> ids;
        db::Query q(db.connection(), QStringLiteral("SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = :c ORDER BY numero"));
        q.bind(QStringLiteral("c"), numero);
        q.exec();
        while (q.next())
            ids << q.value(0).toLongLong();
        return ids;
    }

    static QString contadores(TF_eDocContingenciaEPEC& l)
    {
        return l.lblTransmQTD->Caption() + QStringLiteral(" | ") + l.lblAutorizadosQTD->Caption() + QStringLiteral(" | ")
               + l.lblErrosQTD->Caption();
    }

    std::vector<Chamada> chamadas;
    qint64 falhaNaNota = -1;
};

TEST_F(ContingenciaEPEC, ListaAsNotasEPECPendentesEOsContadores)
{
    epec(kFilial, "P");
    abrirLista([&](TF_eDocContingenciaEPEC& lista, test::FormDriver&) {
        EXPECT_EQ(lista.windowTitle(), QStringLiteral("Documentos em Contingência EPEC não Autorizados"));
        // Processing and rejected EPEC NF-es of every company, by number; an authorised one and one
        // without a recipient are not listed.
        const QList<QPair<qint64, int>> esperadas{{kVenda, 1}, {kRejeitada, 1}, {kFilial, 1}};
        EXPECT_EQ(linhas(lista), esperadas);
        EXPECT_EQ(contadores(lista), QStringLiteral("0 / 3 | 0 | 3"));

        ui::TcxGrid& grade = *lista.cxGrid1;
        QStringList titulos;
        for (int i = 0; i < grade.ColumnCount(); ++i)
            titulos << grade.Columns(i).Title();
        EXPECT_EQ(titulos, (QStringList{" ", "Mod.", "Esp.", "Serie ", "Documento", "Chave", "Modo ", "Situação", "Destinatário",
                                        "Razão Social", "Emissão", "Saída/Entrada", "Valor Total", "Categoria ",
                                        "Usuário Criação", "Chave de Acesso"}));
        EXPECT_TRUE(grade.Columns(0).CheckBox());
        EXPECT_EQ(grade.CellText(0, grade.ColumnByField(QStringLiteral("Modo"))->Index()), QStringLiteral("EPEC"));
        EXPECT_EQ(grade.CellText(0, grade.ColumnByField(QStringLiteral("modelo"))->Index()), QStringLiteral("55"));
        EXPECT_FALSE(lista.B_Novo->isVisible());
        EXPECT_FALSE(lista.B_Sair->isVisible());
        EXPECT_EQ(lista.B_Grava->Caption(), QStringLiteral("&Transmitir"));
    });
}

// The list shows only the companies the user may see.
TEST_F(ContingenciaEPEC, SoEmpresasPermitidas)
{
    epec(kFilial, "P");
    db.replaceRoutine(QStringLiteral("ZORVA.PERMISSAO_EMPRESA"),
                      [](db::Connection&, db::RoutineArgs& a) { return QVariant(db::argument(a, 0).toInt() == 1 ? 1 : 0); });
    abrirLista([&](TF_eDocContingenciaEPEC& lista, test::FormDriver&) {
        const QList<QPair<qint64, int>> esperadas{{kVenda, 1}, {kRejeitada, 1}};
        EXPECT_EQ(linhas(lista), esperadas);
    });
}

// Tick, untick and invert touch only the rows the grid shows.
TEST_F(ContingenciaEPEC, MarcacaoSoNasLinhasVisiveis)
{
    epec(kFilial, "P");
    abrirLista([&](TF_eDocContingenciaEPEC& lista, test::FormDriver& d) {
        db::Dataset& q = *lista.Q_Nota;
        q.SetOnFilterRecord([](db::Dataset& l) { return l.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger() != kRejeitada; });
        q.SetFiltered(true);
        EXPECT_EQ(lista.cxGrid1->RowCount(), 2);

        d.click(QStringLiteral("b_DesmarcarTodos"));
        EXPECT_EQ(linhas(lista), (QList<QPair<qint64, int>>{{kVenda, 0}, {kRejeitada, 1}, {kFilial, 0}}));
        marcarSo(lista, {kFilial, kRejeitada});
        d.click(QStringLiteral("b_InverterSelecao"));
        EXPECT_EQ(linhas(lista), (QList<QPair<qint64, int>>{{kVenda, 1}, {kRejeitada, 1}, {kFilial, 0}}));

        q.SetFiltered(false);
        d.click(QStringLiteral("b_DesmarcarTodos"));
        q.SetFiltered(true);
        d.click(QStringLiteral("b_SelecionarTodos"));
        EXPECT_EQ(linhas(lista), (QList<QPair<qint64, int>>{{kVenda, 1}, {kRejeitada, 0}, {kFilial, 1}}));
    });
}

// Nothing ticked: the key lists are emptied, nothing is built again, the resolve is still asked
// (and refuses an empty selection) and the log ends the processing.
TEST_F(ContingenciaEPEC, TransmitirSemMarcaEsvaziaAsChavesEConclui)
{
    GravaClausulaIn(1, 77.0);
    GravaClausulaIn(10, 78.0);
    abrirLista([&](TF_eDocContingenciaEPEC& lista, test::FormDriver& d) {
        d.click(QStringLiteral("b_DesmarcarTodos"));
        interacao.acknowledge(QStringLiteral("Atenção! Selecione uma nota para prosseguir! "));
        d.click(QStringLiteral("B_Grava"));
        EXPECT_TRUE(chave(1).isEmpty());
        EXPECT_TRUE(chave(10).isEmpty());
        EXPECT_TRUE(chave(2).isEmpty());
        EXPECT_TRUE(chamadas.empty());
        EXPECT_EQ(lista.RichProgresso->Lines().last(), QStringLiteral("Processo Concluído"));
        EXPECT_EQ(lista.RichProgresso->LineColor(lista.RichProgresso->Lines().size() - 1), ui::clBlack);
        EXPECT_TRUE(lista.B_Grava->isEnabled());
        EXPECT_TRUE(lista.b_Resolver->isEnabled());
        EXPECT_FALSE(lista.vEnviandoSefaz);
    });
    EXPECT_TRUE(pedidos("/nfe/consulta").isEmpty());
    EXPECT_TRUE(interacao.scriptDone());
}

// "&Resolver" builds the ticked NF-e again, hands it to the manager's resolve, which walks the
// whole list; once authorised it stays listed (key 2) without its tick.
TEST_F(ContingenciaEPEC, ResolverRegeneraAMarcadaEResolveTodas)
{
    noManager(kVenda);
    db.insert(QStringLiteral("ZORVA_VEN.ITEM_SAIDA_PRODUTO"), {{"ID_ITEM_SAIDA_PRODUTO", 71}, {"SEQUENCIAL_NOTA", 1}});
    db.insert(QStringLiteral("ZORVA_VEN.ITEM_SAIDA_PRODUTO"), {{"ID_ITEM_SAIDA_PRODUTO", 72}, {"SEQUENCIAL_NOTA", 1}});
    abrirLista([&](TF_eDocContingenciaEPEC& lista, test::FormDriver& d) {
        marcarSo(lista, {kVenda});
        const int consultasAntes = pedidos("/nfe/consulta").size();
        d.click(QStringLiteral("b_Resolver"));

        ASSERT_EQ(chamadas.size(), 3u);
        EXPECT_EQ(chamadas[0].rotina, QStringLiteral("ZORVA_NFE.PKG_NOTA_FISCAL.GERAR_NFE"));
        EXPECT_EQ(chamadas[0].id.toLongLong(), 1);
        EXPECT_EQ(chamadas[0].origem, QStringLiteral("F"));
        EXPECT_EQ(chamadas[1].id.toLongLong(), 71);
        EXPECT_EQ(chamadas[2].id.toLongLong(), 72);
        EXPECT_EQ(nota(kVenda, "NATUREZA_OPERACAO"), QStringLiteral("REGERADA"));
        EXPECT_EQ(nota(kRejeitada, "NATUREZA_OPERACAO"), QStringLiteral("VENDA DE MERCADORIA COM ST"));
        EXPECT_EQ(chave(1), QList<qint64>{kVenda});
        EXPECT_EQ(chave(2), QList<qint64>{kVenda});

        EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("A"));
        // Both listed NF-es were consulted: the resolve walks the whole list.
        EXPECT_EQ(pedidos("/nfe/consulta").size() - consultasAntes, 2);
        const QStringList log = lista.RichProgresso->Lines();
        EXPECT_TRUE(log.contains(QStringLiteral("Consultando NFe ...")));
        EXPECT_EQ(log.last(), QStringLiteral("Processo Concluído"));
        EXPECT_EQ(lista.lblTransmQTD->Caption(), QStringLiteral("2 / 2"));

        d.click(QStringLiteral("b_localiza"));
        EXPECT_TRUE(linhas(lista).contains(qMakePair(kVenda, 0)));
        EXPECT_EQ(lista.lblAutorizadosQTD->Caption(), QStringLiteral("1"));
    });
}

// "&Transmitir" hands the ticked NF-e over without building it again.
TEST_F(ContingenciaEPEC, TransmitirNaoRegenera)
{
    noManager(kVenda);
    abrirLista([&](TF_eDocContingenciaEPEC& lista, test::FormDriver& d) {
        marcarSo(lista, {kVenda});
        d.click(QStringLiteral("SpeedButton1"));
        EXPECT_TRUE(chamadas.empty());
        EXPECT_EQ(chave(1), QList<qint64>{kVenda});
        EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("A"));
    });
}

// A failed regeneration stops at that NF-e: the earlier one stays built and under the keys, the
// failed one is as it was, the manager is not asked, the buttons come back.
TEST_F(ContingenciaEPEC, ErroNaRegeneracaoParaOProcessamento)
{
    falhaNaNota = kRejeitada - 1000;
    abrirLista([&](TF_eDocContingenciaEPEC& lista, test::FormDriver& d) {
        const int consultasAntes = pedidos("/nfe/consulta").size();
        interacao.acknowledge(QStringLiteral("ORA-20005: Nota sem itens para gerar a NF-e."));
        d.click(QStringLiteral("b_Resolver"));
        EXPECT_EQ(nota(kVenda, "NATUREZA_OPERACAO"), QStringLiteral("REGERADA"));
        EXPECT_EQ(nota(kRejeitada, "NATUREZA_OPERACAO"), QStringLiteral("VENDA DE MERCADORIA COM ST"));
        EXPECT_EQ(chave(1), QList<qint64>{kVenda});
        EXPECT_EQ(chave(2), QList<qint64>{kVenda});
        EXPECT_EQ(pedidos("/nfe/consulta").size(), consultasAntes);
        EXPECT_TRUE(lista.B_Grava->isEnabled());
        EXPECT_TRUE(lista.b_Resolver->isEnabled());
        EXPECT_TRUE(lista.SpeedButton1->isEnabled());
        EXPECT_FALSE(lista.vEnviandoSefaz);
    });
    EXPECT_TRUE(interacao.scriptDone());
}

// The regeneration of one NF-e is one unit of work: a failure at any of its writes leaves the
// database as it was, and doing it again stores what an undisturbed one does.
TEST_F(ContingenciaEPEC, RegeneracaoInterrompidaEmCadaEscritaNaoDeixaNada)
{
    db.insert(QStringLiteral("ZORVA_VEN.ITEM_SAIDA_PRODUTO"), {{"ID_ITEM_SAIDA_PRODUTO", 71}, {"SEQUENCIAL_NOTA", 1}});
    db.insert(QStringLiteral("ZORVA_VEN.ITEM_SAIDA_PRODUTO"), {{"ID_ITEM_SAIDA_PRODUTO", 72}, {"SEQUENCIAL_NOTA", 1}});
    db.connection().routines().add(QStringLiteral("ZORVA_NFE.PKG_ITEM_NOTA.GERAR_ITEM_NFE"), db::RoutineAccess::Writes,
                                   [](db::Connection& c, db::RoutineArgs& a) {
                                       db::Query::run(c, QStringLiteral("UPDATE ZORVA_VEN.ITEM_SAIDA_PRODUTO SET SEQUENCIAL_PRODUTO = 9 "
                                                                        "WHERE ID_ITEM_SAIDA_PRODUTO = :id"),
                                                      {{QStringLiteral("id"), db::argument(a, 0)}});
                                       return QVariant();
                                   });
    TF_eDocContingenciaEPEC lista;
    const test::Snapshot antes = test::snapshot(db);
    test::FaultInjector falhas(db);
    for (int ponto = 1; ponto <= 3; ++ponto) {
        SCOPED_TRACE(ponto);
        falhas.failAt(ponto);
        EXPECT_THROW(lista.gerarNFe(double(kVenda)), std::runtime_error);
        EXPECT_TRUE(falhas.fired());
        EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty()) << test::diff(antes, test::snapshot(db)).toStdString();
    }
    falhas.clear();
    lista.gerarNFe(double(kVenda));
    EXPECT_EQ(falhas.writes(), 3);
    EXPECT_EQ(nota(kVenda, "NATUREZA_OPERACAO"), QStringLiteral("REGERADA"));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_VEN.ITEM_SAIDA_PRODUTO"), QStringLiteral("SEQUENCIAL_PRODUTO = 9")), 2);
}

// The items built again with a note, by its origin: sales, manual, entry, cattle (species,
// descriptions or both), customer returns and devolutions to suppliers.
struct CasoOrigem {
    const char* nome;
    const char* origem;
    QList<qint64> itens;
};

class RegeneracaoPorOrigem : public ContingenciaEPEC, public testing::WithParamInterface<CasoOrigem> {};

TEST_P(RegeneracaoPorOrigem, ItensDaNota)
{
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET ORIGEM = :o, SEQUENCIAL_NOTA = 77 WHERE ID_NOTA_FISCAL = :id"),
            {{"o", GetParam().origem}, {"id", kVenda}});
    // Each kind of item once for note 77 (NF-e 1001) and once for another note.
    const std::pair<const char*, test::Values> linhas[] = {
        {"ZORVA_VEN.ITEM_SAIDA_PRODUTO", {{"ID_ITEM_SAIDA_PRODUTO", 501}, {"SEQUENCIAL_NOTA", 77}}},
        {"ZORVA_VEN.ITEM_SAIDA_PRODUTO", {{"ID_ITEM_SAIDA_PRODUTO", 502}, {"SEQUENCIAL_NOTA", 78}}},
        {"ZORVA_MAT.ITEM_NOTA_SERVICO", {{"ID_ITEM_NOTA_SERVICO", 601}, {"SEQUENCIAL_NOTA", 77}}},
        {"ZORVA_MAT.ITEM_NOTA_SERVICO", {{"ID_ITEM_NOTA_SERVICO", 602}, {"SEQUENCIAL_NOTA", 78}}},
        {"ZORVA_MAT.ITEM_ENTRADA", {{"ID_ITEM_ENTRADA", 701}, {"SEQUENCIAL_NOTA_ENTRADA", 77}}},
        {"ZORVA_MAT.ITEM_ENTRADA", {{"ID_ITEM_ENTRADA", 702}, {"SEQUENCIAL_NOTA_ENTRADA", 78}}},
        {"ZORVA_PEC.ITEM_ESPECIE_NOTA", {{"ID_ITEM_ESPECIE_NOTA", 801}, {"ID_NOTA_FISCAL", kVenda}}},
        {"ZORVA_PEC.ITEM_ESPECIE_NOTA", {{"ID_ITEM_ESPECIE_NOTA", 802}, {"ID_NOTA_FISCAL", kRejeitada}}},
        {"ZORVA_PEC.ITEM_DESCRICAO_NOTA", {{"ID_ITEM_DESCRICAO_NOTA", 901}, {"SEQUENCIAL_NOTA_ENTRADA", 77}}},
        {"ZORVA_PEC.ITEM_DESCRICAO_NOTA", {{"ID_ITEM_DESCRICAO_NOTA", 902}, {"SEQUENCIAL_NOTA_ENTRADA", 78}}},
        {"ZORVA_VEN.DEVOLUCAO_CLIENTE", {{"ID_DEVOLUCAO_CLIENTE", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 77}}},
        {"ZORVA_VEN.DEVOLUCAO_CLIENTE", {{"ID_DEVOLUCAO_CLIENTE", 2}, {"SEQUENCIAL_NOTA_ENTRADA", 78}}},
        {"ZORVA_VEN.DEVOLUCAO_CLIENTE_NOTA", {{"ID_DEVOLUCAO_CLIENTE_NOTA", 11}, {"ID_DEVOLUCAO_CLIENTE", 1}}},
        {"ZORVA_VEN.DEVOLUCAO_CLIENTE_NOTA", {{"ID_DEVOLUCAO_CLIENTE_NOTA", 12}, {"ID_DEVOLUCAO_CLIENTE", 2}}},
        {"ZORVA_VEN.DEVOLUCAO_CLIENTE_ITEM", {{"ID_DEVOLUCAO_CLIENTE_ITEM", 111}, {"ID_DEVOLUCAO_CLIENTE_NOTA", 11}}},
        {"ZORVA_VEN.DEVOLUCAO_CLIENTE_ITEM", {{"ID_DEVOLUCAO_CLIENTE_ITEM", 112}, {"ID_DEVOLUCAO_CLIENTE_NOTA", 11}}},
        {"ZORVA_VEN.DEVOLUCAO_CLIENTE_ITEM", {{"ID_DEVOLUCAO_CLIENTE_ITEM", 121}, {"ID_DEVOLUCAO_CLIENTE_NOTA", 12}}},
        {"ZORVA_MAT.NOTA_DEVOLUCAO", {{"ID_NOTA_DEVOLUCAO", 1}, {"SEQUENCIAL_NOTA_SAIDA", 77}}},
        {"ZORVA_MAT.NOTA_DEVOLUCAO", {{"ID_NOTA_DEVOLUCAO", 2}, {"SEQUENCIAL_NOTA_SAIDA", 78}}},
        {"ZORVA_MAT.ENTRADA_NOTA_DEVOLUCAO", {{"ID_ENTRADA_NOTA_DEVOLUCAO", 21}, {"ID_NOTA_DEVOLUCAO", 1}}},
        {"ZORVA_MAT.ENTRADA_NOTA_DEVOLUCAO", {{"ID_ENTRADA_NOTA_DEVOLUCAO", 22}, {"ID_NOTA_DEVOLUCAO", 2}}},
        {"ZORVA_PEC.ITEM_NOTA_DEVOLUCAO", {{"ID_ITEM_NOTA_DEVOLUCAO", 211}, {"ID_ENTRADA_NOTA_DEVOLUCAO", 21}}},
        {"ZORVA_PEC.ITEM_NOTA_DEVOLUCAO", {{"ID_ITEM_NOTA_DEVOLUCAO", 221}, {"ID_ENTRADA_NOTA_DEVOLUCAO", 22}}},
    };
    for (const auto& [tabela, linha] : linhas)
        db.insert(QString::fromLatin1(tabela), linha);

    TF_eDocContingenciaEPEC lista;
    lista.gerarNFe(double(kVenda));

    ASSERT_FALSE(chamadas.empty());
    EXPECT_EQ(chamadas[0].rotina, QStringLiteral("ZORVA_NFE.PKG_NOTA_FISCAL.GERAR_NFE"));
    EXPECT_EQ(chamadas[0].id.toLongLong(), 77);
    QList<qint64> itens;
    for (size_t i = 1; i < chamadas.size(); ++i) {
        EXPECT_EQ(chamadas[i].rotina, QStringLiteral("ZORVA_NFE.PKG_ITEM_NOTA.GERAR_ITEM_NFE"));
        EXPECT_EQ(chamadas[i].origem, QString::fromLatin1(GetParam().origem));
        itens << chamadas[i].id.toLongLong();
    }
    EXPECT_EQ(itens, GetParam().itens);
}

INSTANTIATE_TEST_SUITE_P(Casos, RegeneracaoPorOrigem,
                         testing::Values(CasoOrigem{"Faturamento", "F", {501}}, CasoOrigem{"Avulsa", "A", {601}},
                                         CasoOrigem{"Entrada", "ES", {701}}, CasoOrigem{"Gado", "FE", {801, 901}},
                                         CasoOrigem{"GadoEspecie", "FEA", {801}}, CasoOrigem{"GadoDescricao", "FEM", {901}},
                                         CasoOrigem{"DevolucaoCliente", "DS", {111, 112}},
                                         CasoOrigem{"DevolucaoFornecedor", "DE", {211}}, CasoOrigem{"OutraOrigem", "M", {}}),
                         test::CaseName());

// ---- The manager's alert ----

TEST_F(ContingenciaEPEC, AlertaContaAsPendentesETimerRecontaNoModoNormal)
{
    abrirNFe(kVenda, [&](test::FormDriver&) {
        EXPECT_TRUE(tela->pnlAlerta->isVisible());
        EXPECT_TRUE(tela->pnlAlerta->isEnabled());
        EXPECT_EQ(tela->lblTextoDocumentosPendentes->Caption(),
                  QStringLiteral("Documentos em Contingência não Autorizados: 2 (Transmitir)"));
        EXPECT_TRUE(tela->TimerStandBy->Enabled());
        EXPECT_EQ(tela->TimerStandBy->Interval(), 5 * 60000);

        epec(kVenda, "A");
        epec(kSemDestino, "A");
        interacao.advance(5 * 60000);
        EXPECT_EQ(tela->lblTextoDocumentosPendentes->Caption(),
                  QStringLiteral("Documentos em Contingência não Autorizados: 0 (Transmitir)"));
        EXPECT_FALSE(tela->pnlAlerta->isVisible());

        // Outside the normal mode the count is left as it was.
        epec(kVenda, "P");
        tela->comboModo->setItemIndex(3);
        interacao.advance(5 * 60000);
        EXPECT_FALSE(tela->pnlAlerta->isVisible());
    });
}

TEST_F(ContingenciaEPEC, BotaoDoAlertaSoNoModoNormal)
{
    abrirNFe(kVenda, [&](test::FormDriver& f) {
        tela->comboModo->setItemIndex(3);
        interacao.acknowledge(QStringLiteral("A forma de emissão deve estar no Modo Normal para realizar as transmissões. Por Favor Verifique"));
        f.click(QStringLiteral("btnContingencia"));
    });
    EXPECT_TRUE(interacao.scriptDone());
    for (const auto& p : interacao.prompts())
        EXPECT_NE(p.text, QStringLiteral("F_eDocContingenciaEPEC"));
}

TEST_F(ContingenciaEPEC, ControleSemIntervaloAvisaEDesligaOTimer)
{
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET CONTROLE_EPEC_INTERVALO = 0 WHERE CODIGO_EMPRESA = 1"));
    tela = std::make_unique<TF_eDoc>();
    F_eDoc = tela.get();
    interacao.onModal(QStringLiteral("F_eDoc"), [&](test::FormDriver& f) {
        EXPECT_FALSE(tela->TimerStandBy->Enabled());
        EXPECT_FALSE(tela->pnlAlerta->isVisible());
        f.close();
    });
    // At show time: the rest of the show is skipped.
    interacao.acknowledge(QStringLiteral("Intervalo para o Controle de Contingência EPEC não configurado nos Parametros da NFe. "
                                         "Por favor Verique!"));
    TNFe nfe;
    tela->gerenciarNFe(int(kVenda), nfe);
    EXPECT_TRUE(interacao.scriptDone());
}

// Changing the NF-e mode at the manager switches the control on again.
TEST_F(ContingenciaEPEC, MudancaDeModoReligaOControle)
{
    abrirNFe(kVenda, [&](test::FormDriver&) {
        tela->TimerStandBy->setEnabled(false);
        tela->comboModo->setItemIndex(3);
        interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente mudar o Modo de Transmissão?"));
        interacao.acknowledge(QStringLiteral("Modo de Emissão alterado com sucesso para Contingência EPEC\nInforme o Motivo da Contingência."));
        tela->comboModoCloseUp(tela->comboModo);
        EXPECT_TRUE(tela->TimerStandBy->Enabled());
        EXPECT_TRUE(tela->GroupBoxMotivoContingencia->isVisibleTo(tela.get()));
    });
    const auto modos = pedidos("/nfe/modo");
    ASSERT_FALSE(modos.isEmpty());
    EXPECT_TRUE(modos.last().target.endsWith("Modo=EPEC")) << modos.last().target.toStdString();
    EXPECT_TRUE(interacao.scriptDone());
}

} // namespace
} // namespace zorva::edoc_test
