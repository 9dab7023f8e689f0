#include "FixturePagar.h"

#include "payables/TelasTituloPagar.h"
#include "payables/ServicosTituloPagar.h"
#include "shell/C_PesquisaGlobal.h"

#include <QTabBar>

namespace zorva::pagar_test {

FixturePagar::FixturePagar()
{
    script.setNow(QDateTime::currentDateTime());
    CriaPesquisasGlobais();
    RegistraTelasTituloPagar();
    db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "TRANSPORTES UM"}});
    db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "TRANSPORTES DOIS"}});
    db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", kEmpresaProibida}, {"RAZAO_SOCIAL", "OUTRO GRUPO"}});
    for (int empresa : {1, 2})
        db.insert(QStringLiteral("ZORVA.EMPRESA_USUARIO"), {{"USUARIO", "DEMO"}, {"CODIGO_EMPRESA", empresa}});
    db.insert(QStringLiteral("ZORVA_FIN.ESPECIE_TITULO"),
              {{"SEQUENCIAL_ESPECIE_TITULO", 1}, {"CODIGO_ESPECIE", "TIT"}, {"DESCRICAO", "TITULO"}});
    db.insert(QStringLiteral("ZORVA_FIN.ESPECIE_TITULO"),
              {{"SEQUENCIAL_ESPECIE_TITULO", 2}, {"CODIGO_ESPECIE", "DUP"}, {"DESCRICAO", "DUPLICATA"}});
    db.insert(QStringLiteral("ZORVA_FIN.ESPECIE_TITULO"),
              {{"SEQUENCIAL_ESPECIE_TITULO", 3}, {"CODIGO_ESPECIE", "NP"}, {"DESCRICAO", "PROMISSORIA"}});
    for (int especie : {1, 2})
        db.insert(QStringLiteral("ZORVA_FIN.ESPECIE_TITULO_USUARIO"),
                  {{"SEQUENCIAL_ESPECIE_TITULO", especie}, {"USUARIO", "DEMO"}});
    db.insert(QStringLiteral("ZORVA_RH.FUNCIONARIO"),
              {{"CODIGO_FUNCIONARIO", 1}, {"USERNAME", "DEMO"}, {"VISUALIZAR_TITULO_PAGAR", 1}});
    const auto fornecedor = [&](qint64 codigo, const char* nome, const char* situacao, const char* financeira) {
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", codigo + 100}, {"NOME", nome}, {"ATIVA", 1}});
        db.insert(QStringLiteral("ZORVA_MAT.FORNECEDOR"),
                  {{"CODIGO_FORNECEDOR", codigo}, {"RAZAO_SOCIAL", nome}, {"NOME_FANTASIA", QString::fromUtf8(nome).mid(11)},
                   {"CGC", "11.222.333/0001-81"}, {"TIPO_PESSOA", "J"}, {"SITUACAO", situacao},
                   {"SITUACAO_FINANCEIRA", financeira}, {"ID_ENTIDADE", codigo + 100}});
    };
    fornecedor(kFornecedor, "FORNECEDOR ALFA", "A", "L");
    fornecedor(kFornecedorBloqueado, "FORNECEDOR BLOQUEADO", "A", "B");
    fornecedor(kFornecedorInativo, "FORNECEDOR INATIVO", "I", "L");
    fornecedor(kFavorecido, "FAVORECIDO GAMA", "A", "L");
    fornecedor(kOutroFornecedor, "FORNECEDOR DELTA", "A", "L");
    db.insert(QStringLiteral("ZORVA_FIN.BANCO"), {{"CODIGO_BANCO", 341}, {"NOME", "ITAU"}});
    db.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE_ENTIDADE"),
              {{"ID_CONTA_CORRENTE_ENTIDADE", 500}, {"ID_ENTIDADE", kFornecedor + 100},
               {"ID_ENTIDADE_FAVORECIDO", kFavorecido + 100}, {"CODIGO_BANCO", 341}, {"AGENCIA", "1234"},
               {"DIGITO_AGENCIA", "5"}, {"CONTA", "98765"}, {"DIGITO_CONTA", "0"}, {"TIPO_PESSOA", "J"},
               {"ATIVA", 1}});
}

FixturePagar::~FixturePagar()
{
    lista.reset();
    ServicoTela<OcorrenciaTituloPagar>::Registra({});
    ServicoTela<AnexosTituloPagar>::Registra({});
    ServicoTela<CustoTituloPagar>::Registra({});
    ServicoTela<ParcelasTituloPagar>::Registra({});
    LiberaPesquisasGlobais();
}

QDateTime FixturePagar::hoje(int dias)
{
    return QDateTime(QDate::currentDate().addDays(dias), QTime(0, 0));
}

void FixturePagar::titulo(qint64 chave, int vence, const test::Values& extra)
{
    db.insert(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"),
              test::Com({{"SEQUENCIAL_TITULO_PAGAR", chave}, {"CODIGO_EMPRESA", 1}, {"CODIGO_EMPRESA_LOCAL", 1},
                         {"NUMERO_TITULO", QStringLiteral("NF-%1").arg(chave)}, {"SEQUENCIAL_ESPECIE_TITULO", 1},
                         {"ORIGEM", "D"}, {"CODIGO_FORNECEDOR", kFornecedor}, {"DATA_EMISSAO", hoje(-10)},
                         {"DATA_VENCIMENTO_ORIGINAL", hoje(vence)}, {"DATA_VENCIMENTO", hoje(vence)}, {"VALOR", 100.0},
                         {"TIPO_DESCONTO", "P"}, {"DESCONTO", 0}, {"USUARIO_CRIACAO", "DEMO"},
                         {"SITUACAO_APROVACAO", "N"}, {"MODALIDADE_PAGAMENTO", "00"}},
                        extra));
}

TF_Titulo_Pagar& FixturePagar::mostraLista()
{
    lista = std::make_unique<TF_Titulo_Pagar>();
    lista->Show();
    return *lista;
}

TF_Titulo_Pagar& FixturePagar::listaOculta()
{
    lista = std::make_unique<TF_Titulo_Pagar>();
    lista->CheckBox1->setChecked(false);
    lista->B_PesquisaClick(nullptr);
    return *lista;
}

QList<qint64> FixturePagar::chaves() const
{
    QList<qint64> resultado;
    for (int i = 0; i < lista->DBGrid1->RowCount(); ++i)
        resultado << lista->DBGrid1->Row(i).Value(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).toLongLong();
    return resultado;
}

void FixturePagar::editaNaAba(qint64 chave, ui::TTabSheet* TF_Titulo_Pagar_Detalhe::*aba,
                              const std::function<void(test::FormDriver&, TF_Titulo_Pagar_Detalhe&)>& age)
{
    if (!lista)
        mostraLista();
    posiciona(chave);
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](test::FormDriver& f) {
        auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
        editor.PageControl1->setActivePage(editor.*aba);
        age(f, editor);
        f.close();
    });
    lista->B_Altera->Click();
    EXPECT_TRUE(script.scriptDone());
}

void FixturePagar::gravaComFalha(test::FormDriver& dialogo, int ponto, const std::function<void()>& confereTela)
{
    const test::Snapshot antes = test::snapshot(db);
    test::FaultInjector falhas(db);
    falhas.failAt(ponto);
    script.acknowledge(test::FaultInjector::message());
    dialogo.click(QStringLiteral("B_Grava"));
    EXPECT_TRUE(falhas.fired());
    EXPECT_TRUE(dialogo.isOpen());
    confereTela();
    const test::Snapshot depois = test::snapshot(db);
    EXPECT_TRUE(test::diff(antes, depois).isEmpty()) << test::diff(antes, depois).toStdString();
    falhas.clear();
    dialogo.click(QStringLiteral("B_Grava"));
}

void FixturePagar::recusaLinhaCusto(test::FormDriver& d, const RecusaLinhaCusto& caso)
{
    if (*caso.empenho)
        d.type(QStringLiteral("DBEdit3"), QString::fromLatin1(caso.empenho));
    if (*caso.objeto)
        d.type(QStringLiteral("DBEdit2"), QString::fromLatin1(caso.objeto));
    script.acknowledge(caso.mensagem);
    if (caso.naSaida)
        EXPECT_FALSE(d.focus(QStringLiteral("DBMemo1")));
    else
        d.click(QStringLiteral("B_Grava"));
    EXPECT_TRUE(d.isOpen());
    script.answer(ui::mrNo, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    d.close();
}

void FixturePagar::clicaAba(ui::TTabSheet* aba)
{
    auto* abas = aba->PageControl()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(abas, nullptr);
    for (int i = 0; i < abas->count(); ++i)
        if (abas->tabText(i) == aba->Caption())
            abas->setCurrentIndex(i);
    ASSERT_EQ(aba->PageControl()->ActivePage(), aba);
}

void FixturePagar::posiciona(qint64 chave)
{
    ASSERT_TRUE(lista->Q_TituloPagar->Locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave));
}

} // namespace zorva::pagar_test
