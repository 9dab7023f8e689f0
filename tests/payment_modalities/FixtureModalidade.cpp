#include "FixtureModalidade.h"

#include "platform/db/TransactionGuard.h"

#include <QRadioButton>
#include <utility>
#include "platform/ui/Abort.h"

namespace zorva::modalidade_test {

QString itemMarcado(const QWidget& grupo)
{
    for (auto* opcao : grupo.findChildren<QRadioButton*>())
        if (opcao->isChecked())
            return opcao->text();
    return {};
}

const QString kSqlTitulo = QStringLiteral(
    "SELECT T.*, F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR, F.TIPO_PESSOA TIPO_PESSOA_FORNECEDOR,\n"
    "       F.CGC CGC_FORNECEDOR,\n"
    "       ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, SYSDATE) VALOR_ABERTO,\n"
    "       ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, SYSDATE) VALOR_ATUALIZADO,\n"
    "       ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, SYSDATE) VALOR_LIQUIDO\n"
    "  FROM ZORVA_FIN.TITULO_PAGAR T, ZORVA_MAT.FORNECEDOR F\n"
    " WHERE F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR AND T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR");

void Modalidades::SetUp()
{
    db.loadDemoData();
    for (const auto& [codigo, nome, leiaute] :
         {std::tuple{1, "BANCO DO BRASIL S.A.", "CNAB 240"}, {33, "BANCO SANTANDER S.A.", "CNAB 240"},
          {237, "BANCO BRADESCO S.A.", "PAGFOR"}, {341, "ITAÚ UNIBANCO S.A.", "CNAB 240"}, {356, "BANCO REAL S.A.", "CNAB 240"},
          {399, "HSBC BANK BRASIL S.A.", "CNAB 240"}, {745, "BANCO CITIBANK S.A.", "CNAB 240"},
          {409, "UNIBANCO S.A.", "CNAB 240"}, {756, "BANCO COOPERATIVO SICOOB S.A.", "CNAB 240"},
          {41, "BANRISUL S.A.", "CNAB 240"}, {422, "BANCO SAFRA S.A.", "CNAB 240"}, {637, "BANCO SOFISA S.A.", "CNAB 240"}})
        db.insert(QStringLiteral("ZORVA_FIN.BANCO"),
                  {{"CODIGO_BANCO", codigo}, {"NOME", QString::fromUtf8(nome)}, {"LEIAUTE_PAGFOR", leiaute},
                   {"REMESSA_PAGAMENTO_ELETRONICO", "pagamentos.exe"}});
    for (const auto& [banco, codigos] : {std::pair{41, "01,03,11,41,45"}, {637, "01,03,11,30,31,41,45"},
                                         {756, "01,03,11,16,17,18,30,31"}})
        for (const QString& codigo : QString::fromLatin1(codigos).split(u','))
            db.insert(QStringLiteral("ZORVA_FIN.MODALIDADE_PAGAMENTO_BANCO"),
                      {{"CODIGO_BANCO", banco}, {"MODALIDADE_PAGAMENTO", codigo}, {"DESCRICAO_MODALIDADE", codigo}});
    db.insert(QStringLiteral("ZORVA_MAT.FORNECEDOR"),
              {{"CODIGO_FORNECEDOR", kFornecedor}, {"ID_ENTIDADE", 500}, {"RAZAO_SOCIAL", "FORNECEDORA DE PEÇAS LTDA"},
               {"TIPO_PESSOA", "J"}, {"CGC", "11222333000181"}, {"CODIGO_BANCO", 237}, {"CODIGO_AGENCIA", "1234"},
               {"DIGITO_AGENCIA", "3"}, {"CONTA_CORRENTE_FORNECEDOR", "1234567"}, {"DIGITO_CONTA_CORRENTE", "0"},
               {"TIPO_CONTA", "1"}, {"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "financeiro@pecas.com.br"}});
    db.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE_ENTIDADE"),
              {{"ID_CONTA_CORRENTE_ENTIDADE", 1}, {"ID_ENTIDADE", 500}, {"CODIGO_BANCO", 341}, {"AGENCIA", "0501"},
               {"DIGITO_AGENCIA", "1"}, {"CONTA", "44556"}, {"DIGITO_CONTA", "7"}, {"ATIVA", 1}});
    db.insert(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"),
              {{"SEQUENCIAL_TITULO_PAGAR", kTitulo}, {"CODIGO_EMPRESA_LOCAL", 1}, {"CODIGO_FORNECEDOR", kFornecedor},
               {"CODIGO_FAVORECIDO", 0}, {"VALOR", 1000.0}, {"VALOR_CARTEIRA", 1000.0}});

    titulo = std::make_unique<db::Dataset>();
    titulo->setObjectName(QStringLiteral("Q_TituloPagar"));
    titulo->SetDatabaseName(QStringLiteral("Data_Base"));
    titulo->SQL.SetText(kSqlTitulo);
    atualizacaoTitulo = std::make_unique<db::UpdateSql>();
    atualizacaoTitulo->ModifySQL.SetText(QStringLiteral(
        "UPDATE ZORVA_FIN.TITULO_PAGAR SET VALOR_CARTEIRA = :VALOR_CARTEIRA"
        " WHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR"));
    titulo->SetCachedUpdates(true);
    titulo->SetUpdateObject(atualizacaoTitulo.get());
    modalidades = std::make_unique<db::Dataset>();
    modalidades->setObjectName(QStringLiteral("Q_Titulo_Modalidade"));
    atualizacao = std::make_unique<db::UpdateSql>();
    ConfiguraConsultaModalidades(*modalidades, *atualizacao);

    editor.titulo = titulo.get();
    editor.ValorLiquidoCalculado = [this] { return titulo->FieldByName(QStringLiteral("VALOR_LIQUIDO")).AsFloat(); };
    editor.TotalPagoSemModalidade = [] { return 0.0; };
    editor.Calcula_Valor_Liquido = [] {};
    editor.GravaTitulo = [this](bool atualizaModalidade) {
        ++gravacoesTitulo;
        ultimaGravacaoAtualizaModalidade = atualizaModalidade;
        db::TransactionGuard guarda(db);
        titulo->Post();
        titulo->ApplyUpdates();
        guarda.commit();
        titulo->CommitUpdates();
    };
    editor.HabilitaNovaModalidade = [this](bool habilita) { novaHabilitada = habilita; };
    editor.HabilitaFavorecido = [this](bool habilita) { favorecidoHabilitado = habilita; };
    regras = std::make_unique<RegrasModalidade>(editor, *modalidades);
    regras->setTela({[this] { return leiaute; }, nullptr, nullptr, {}});
}

void Modalidades::TearDown()
{
    EXPECT_TRUE(script.scriptDone()) << "script steps left unused";
    if (tela)
        std::exchange(tela, nullptr)->Free();
    regras.reset();
    modalidades.reset();
    titulo.reset();
}

void Modalidades::insereModalidade(qint64 id, const test::Values& colunas)
{
    db.insert(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_MODALIDADE"),
              test::Com({{"ID_TITULO_PAGAR_MODALIDADE", id}, {"SEQUENCIAL_TITULO_PAGAR", kTitulo},
                         {"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BANCO_MODALIDADE", 1}},
                        colunas));
}

void Modalidades::abre()
{
    titulo->Close();
    titulo->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(kTitulo);
    titulo->Open();
    modalidades->Close();
    modalidades->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(kTitulo);
    modalidades->Open();
}

void Modalidades::novaLinha()
{
    modalidades->Insert();
}

QString Modalidades::grava()
{
    const auto mensagens = script.messages().size();
    try {
        db::TransactionGuard guarda(db);
        modalidades->Post();
        modalidades->ApplyUpdates();
        guarda.commit();
        modalidades->CommitUpdates();
        return {};
    } catch (const ui::Abort&) {
        const QStringList todas = script.messages();
        return todas.size() > mensagens ? todas.last() : QStringLiteral("<abort sem mensagem>");
    }
}

TF_Titulo_Pagar_Detalhe_Modalidade& Modalidades::criaEditor()
{
    fonte = std::make_unique<db::DataSource>();
    fonte->SetDataSet(modalidades.get());
    tela = new TF_Titulo_Pagar_Detalhe_Modalidade(
        ContextoModalidade{editor, modalidades.get(), fonte.get(), regras.get(), [] { return false; }});
    return *tela;
}

QVariant Modalidades::gravado(const char* coluna) const
{
    return const_cast<test::TestDatabase&>(db).scalar(
        QStringLiteral("SELECT %1 FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE").arg(QLatin1String(coluna)));
}

QVariant Modalidades::valor(const char* coluna) const
{
    return modalidades->FieldByName(QLatin1String(coluna)).Value();
}

void Modalidades::define(const char* coluna, const QVariant& valor)
{
    modalidades->FieldByName(QLatin1String(coluna)).SetValue(valor);
}

} // namespace zorva::modalidade_test
