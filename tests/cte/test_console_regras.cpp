// The console's rules on its list: what a new CT-e starts with, what every save refuses or
// completes, the delivery places a save registers and the out-of-state series. The rules run on
// posts of the list itself, as the editor's save posts it.
#include "test_editor_fixture.h"

#include "platform/ui/Abort.h"

namespace zorva::cte_test {
namespace {

class Regras : public Editor {
protected:
    // Puts a stored CT-e of the list into edit.
    db::Dataset& edita(qint64 id)
    {
        console->B_Localiza->Click();
        db::Dataset& lista = *console->MainTable;
        EXPECT_TRUE(lista.Locate(QStringLiteral("ID_CTE"), id)) << "CT-e " << id << " not listed";
        lista.Edit();
        return lista;
    }

    // Posts the list; true when the rules let it through.
    bool grava()
    {
        try {
            console->MainTable->Post();
            return true;
        } catch (const ui::Abort&) {
            return false;
        }
    }

    // An insurance of the CT-e being edited, authorised, for which its issuer answers.
    void seguroAutorizado()
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE_SEGURO"),
                  {{"ID_CTE_SEGURO", ProximoValorSequencia(QStringLiteral("ZORVA_FIS.SQ_CTE_SEGURO"))},
                   {"ID_CTE", valor("ID_CTE")}, {"RESPONSAVEL_SEGURO", 4}, {"AUTORIZADO", 1}});
    }

    TF_CteDetalhe& detalhe() { return dynamic_cast<TF_CteDetalhe&>(*console->F_CteDetalhe); }

    QStringList mensagens() const
    {
        QStringList textos;
        for (const auto& prompt : script.prompts())
            textos << prompt.text;
        return textos;
    }
};

// ---- A new CT-e ----

TEST_F(Regras, ANewCteStartsTypedWithTheCompanysEnvironmentAndTodaysDates)
{
    console->B_Localiza->Click();
    db::Dataset& lista = *console->MainTable;
    lista.Insert();
    const std::pair<const char*, QVariant> esperados[] = {
        {"CODIGO_EMPRESA", 1}, {"MODELO_DOCUMENTO_FISCAL", 57}, {"SITUACAO", "D"}, {"FORMA_EMISSAO", 1},
        {"MODAL", "01"}, {"REMETENTE_MODELO_DOCUMENTO", 55}, {"ORIGEM", "M"}, {"FORMA_CALCULO_DIFAL", "U"},
        {"TIPO_CTE", 0}, {"TOMADOR_PAPEL", 0}, {"CTESUB_CONTRIBUINTE", 1}, {"PROCESSO_EMISSAO_CTE_VERSAO", "1.0"},
        {"VERSAO_MODAL", "4.00"}, {"TIPO_AMBIENTE", 2}, {"SITUACAO_DESCRICAO", "Digitação"},
        {"FORMA_EMISSAO_DESC", "Normal"}, {"USUARIO_CRIACAO", UsuarioBanco()},
    };
    for (const auto& [coluna, esperado] : esperados)
        EXPECT_EQ(valor(coluna).toString(), esperado.toString()) << coluna;
    for (const char* data : {"DATA_EMISSAO", "DATA_SAIDA", "DATA_PRESTACAO_SERVICO"})
        EXPECT_EQ(valor(data).toDateTime(), QDateTime(hoje.date(), QTime(0, 0))) << data;
    EXPECT_TRUE(valor("FECHADO").isNull());
    EXPECT_EQ(valor("ID_CTE").toLongLong(), db.scalar(QStringLiteral("SELECT ZORVA_FIS.SQ_CTE.CURRVAL FROM DUAL")).toLongLong())
        << "the id comes from the CT-e sequence";

    const int linha = lista.RecNo() - 1;
    EXPECT_EQ(console->cxgCTe->Row(linha).Value(QStringLiteral("SITUACAO_DESCRICAO")).toString(),
              QStringLiteral("Digitação"));
    EXPECT_EQ(console->cxgCTe->Row(linha).Value(QStringLiteral("FORMA_EMISSAO_DESC")).toString(),
              QStringLiteral("Normal"));
    lista.Cancel();
}

TEST_F(Regras, ASubstituteStartsAsTypeThreeWithTheReferencedKey)
{
    console->emProcessoSubstituicao = true;
    console->chaveAcessoReferenciada = QStringLiteral("42000011222333000181570010000090011000090010");
    console->idCteSubstituido = 77;
    console->B_Localiza->Click();
    console->MainTable->Insert();
    EXPECT_EQ(valor("TIPO_CTE").toInt(), 3);
    EXPECT_EQ(valor("ID_CTE_SUBSTITUIDO").toLongLong(), 77);
    for (const char* chave : {"CHAVE_ACESSO_REFERENCIADO", "CTESUB_CH_ACESSO_CTE_ORIGINAL", "CTESUB_CH_ACESSO_CTE"})
        EXPECT_EQ(valor(chave).toString(), console->chaveAcessoReferenciada) << chave;
    console->MainTable->Cancel();
}

TEST_F(Regras, WithoutTheCompanysEnvironmentNoCteStartsAndNoneIsSaved)
{
    cte(9001);
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET IDENTIFICACAO_AMBIENTE_CTE = NULL WHERE CODIGO_EMPRESA = 1"));
    console->B_Localiza->Click();
    const int linhas = console->MainTable->RecordCount();

    script.acknowledge(QStringLiteral("Não foi possível obter a Identificação Ambiente de Transmissão do CTe! "
                                      "Verifique nos parâmetros de NFe/CTe."));
    EXPECT_THROW(console->B_Novo->Click(), ui::Abort); // no modal editor is scripted: it must not open
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(console->MainTable->State(), db::DatasetState::Browse);
    EXPECT_EQ(console->MainTable->RecordCount(), linhas);

    db::Dataset& lista = edita(9001);
    define("DESTINATARIO_RAZAO_SOCIAL", QStringLiteral("ALTERADO"));
    script.acknowledge(QStringLiteral("Não foi possível obeter a Identificação Ambiente de Transmissão do CTe! "
                                      "Verifique nos parâmetros de NFe/CTe"));
    EXPECT_FALSE(grava());
    EXPECT_EQ(lista.State(), db::DatasetState::Browse) << "the typed changes are dropped";
    EXPECT_NE(valor("DESTINATARIO_RAZAO_SOCIAL").toString(), QStringLiteral("ALTERADO"));
}

// ---- Every save ----

TEST_F(Regras, EachSaveRuleRefusesWithItsMessage)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        const char* mensagem;
    };
    const auto muda = [this](const char* coluna, QVariant v) {
        return [this, coluna, v] { define(coluna, v); };
    };
    const Caso casos[] = {
        {"no series", muda("SERIE", {}), "Por favor informe a Série na Aba \"Dados - Geral\"!"},
        {"no issuer CEP", muda("EMITENTE_CEP", {}), "Por favor informe o CEP do Emitente!"},
        {"no number", muda("NUMERO_DOCUMENTO", {}), "Por favor informe o Número na Aba \"Dados - Geral\"!"},
        {"receiver pays without receiver", muda("TOMADOR_PAPEL", 2),
         "ATENÇÃO! É necessário informar o Recebedor, por favor verifique."},
        {"shipper pays without shipper", muda("TOMADOR_PAPEL", 1),
         "ATENÇÃO! É necessário informar o Expedidor, por favor verifique."},
        {"service before emission",
         [this] { define("DATA_PRESTACAO_SERVICO", valor("DATA_EMISSAO").toDateTime().addDays(-1)); },
         "O Campo Prestação Serviço não pode ser Menor que a Data Emissão!"},
        {"unknown CFOP", muda("CFOP", 9999), "CFOP não encontrado!"},
        {"out-of-state CFOP within the state",
         [this] {
             define("CFOP", 6353);
             define("CIDADE_FINAL_PRESTACAO_UF", "SC");
         },
         "Não pode utilizar esta CFOP, pois não é de Dentro do Estado!"},
        {"out-of-state CFOP abroad",
         [this] {
             define("CFOP", 6353);
             define("CIDADE_FINAL_PRESTACAO_UF", "EX");
         },
         "Não pode utilizar esta CFOP, pois não é Exportação/Importação!"},
        {"in-state CFOP between states", muda("CFOP", 5353), "Não pode utilizar esta CFOP, pois não é Fora do Estado!"},
        {"inactive sender",
         [this] { db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 200")); },
         "Atenção! Esse Remetente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"cargo value under authorised insurance",
         [this] {
             seguroAutorizado();
             define("VALOR_TOTAL_CARGA", 1234.5);
         },
         "Atenção! Não é permitido alterar o valor da carga com o seguro autorizado! "},
        {"no right to issue",
         [this] { db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET CTE_PERMITIR_FATURAR = 0")); },
         "O seu Usuário não tem Permissão para Manifestar um CTe"},
    };
    qint64 id = 9001;
    for (const Caso& caso : casos) {
        cte(id);
        edita(id);
        caso.prepara();
        script.acknowledge(QString::fromUtf8(caso.mensagem));
        EXPECT_FALSE(grava()) << caso.nome;
        EXPECT_TRUE(script.scriptDone()) << caso.nome;
        if (db::IsEditState(console->MainTable->State()))
            console->MainTable->Cancel();
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET ATIVA = 1"));
        db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET CTE_PERMITIR_FATURAR = NULL"));
        ++id;
    }
}

TEST_F(Regras, WhatTheRulesLetThrough)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    };
    const Caso casos[] = {
        {"the payer is another party without receiver", [this] { define("TOMADOR_PAPEL", 4); }},
        {"a trip's CT-e served before its emission",
         [this] {
             define("ORIGEM", "V");
             define("DATA_PRESTACAO_SERVICO", valor("DATA_EMISSAO").toDateTime().addDays(-1));
         }},
        {"an authorised CT-e with any CFOP",
         [this] {
             define("SITUACAO", "A");
             define("CFOP", 5353);
         }},
        {"the fitting CFOP", [this] { define("CFOP", 6353); }},
        {"insured cargo whose value stays",
         [this] {
             seguroAutorizado();
             define("DESTINATARIO_RAZAO_SOCIAL", "OUTRO NOME");
         }},
    };
    qint64 id = 9001;
    for (const Caso& caso : casos) {
        cte(id);
        edita(id);
        caso.prepara();
        EXPECT_TRUE(grava()) << caso.nome;
        EXPECT_TRUE(script.prompts().empty()) << caso.nome << ": " << mensagens().join(u'|').toStdString();
        ++id;
    }
}

TEST_F(Regras, ASaveCompletesTheTaxCopiesAndTheEnvironment)
{
    cte(9001);
    edita(9001);
    define("BASE_CALCULO_PIS", 321.0);
    define("BASE_CALCULO_COFINS", 1.0);
    define("CTESUB_CONTRIBUINTE", 0);
    define("CTESUB_TOMADOR_ICMS", 1);
    define("TIPO_AMBIENTE", 1);
    ASSERT_TRUE(grava());
    EXPECT_EQ(valor("BASE_CALCULO_COFINS").toDouble(), 321.0);
    EXPECT_EQ(valor("CTESUB_TOMADOR_ICMS").toInt(), 0);
    EXPECT_EQ(valor("TIPO_AMBIENTE").toInt(), 2);
}

TEST_F(Regras, ANumberTakenByAnotherCteOfTheSeriesIsRenumberedSilently)
{
    cte(9001);
    cte(9002);
    edita(9002);
    define("NUMERO_DOCUMENTO", 9001);
    ASSERT_TRUE(grava());
    EXPECT_TRUE(script.prompts().empty());
    const qint64 numero = valor("NUMERO_DOCUMENTO").toLongLong();
    EXPECT_NE(numero, 9001);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE"),
                       QStringLiteral("EMITENTE_ID_ENTIDADE = 100 AND SERIE = 1 AND ESPECIE = 'CTe' "
                                      "AND NUMERO_DOCUMENTO = :n AND ID_CTE <> 9002"),
                       {{"n", numero}}),
              0);

    edita(9001); // its own number is no repetition
    define("DESTINATARIO_RAZAO_SOCIAL", "OUTRO NOME");
    ASSERT_TRUE(grava());
    EXPECT_EQ(valor("NUMERO_DOCUMENTO").toLongLong(), 9001);
}

TEST_F(Regras, MarkingRowsRunsNoSaveRule)
{
    cte(9001);
    cte(9002);
    // a save would now be refused; a mark is no save
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET CTE_PERMITIR_FATURAR = 0"));
    console->B_Localiza->Click();
    console->cxgCTe->ToggleCheck(0, 0);
    console->b_InverterSelecao->Click();
    console->b_DesmarcarTodos->Click();
    EXPECT_TRUE(script.prompts().empty()) << mensagens().join(u'|').toStdString();
}

// ---- Delivery places ----

TEST_F(Regras, ATypedAddressOfASenderBecomesADeliveryPlace)
{
    const qint64 antes = db.count(QStringLiteral("ZORVA_FIN.LOCAL_ENTREGA"));
    cte(9001);
    edita(9001);
    define("REMETENTE_TIPO_ENDERECO", 1);
    define("REMETENTE_ID_LOCAL_ENTREGA", 0);
    define("REMETENTE_CEP", "89201-000");
    define("REMETENTE_LOGRADOURO", "RUA NOVA");
    define("REMETENTE_NUMERO", "15");
    define("REMETENTE_BAIRRO", "BOM RETIRO");
    define("REMETENTE_CIDADE", "JOINVILLE");
    define("REMETENTE_UF", "SC");
    ASSERT_TRUE(grava());
    ASSERT_EQ(db.count(QStringLiteral("ZORVA_FIN.LOCAL_ENTREGA")), antes + 1);
    const qint64 local = valor("REMETENTE_ID_LOCAL_ENTREGA").toLongLong();
    EXPECT_GT(local, 0);
    const auto lido = [&](const char* coluna) {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_FIN.LOCAL_ENTREGA WHERE SEQUENCIAL_LOCAL_ENTREGA = :s")
                             .arg(QLatin1String(coluna)),
                         {{"s", local}});
    };
    EXPECT_EQ(lido("CODIGO_LOCAL").toLongLong(), local);
    EXPECT_EQ(lido("CODIGO_CLIENTE").toLongLong(), 200);
    EXPECT_EQ(lido("CODIGO_CIDADE").toLongLong(), 2) << "the city of the CEP";
    EXPECT_EQ(lido("ENDERECO").toString(), QStringLiteral("RUA NOVA"));
    EXPECT_EQ(lido("BAIRRO").toString(), QStringLiteral("BOM RETIRO"));
}

TEST_F(Regras, APlaceThatCannotBeRegisteredIsReportedAndTheSaveGoesOn)
{
    const qint64 antes = db.count(QStringLiteral("ZORVA_FIN.LOCAL_ENTREGA"));
    cte(9001);
    const auto enderecoDigitado = [this](const QVariant& cep) {
        edita(9001);
        define("DESTINATARIO_TIPO_ENDERECO", 1);
        define("DESTINATARIO_ID_LOCAL_ENTREGA", {});
        define("DESTINATARIO_CEP", cep);
    };
    enderecoDigitado({});
    ASSERT_TRUE(grava()) << "an empty CEP registers nothing and says nothing";
    EXPECT_TRUE(script.prompts().empty());

    enderecoDigitado(QStringLiteral("99999-999"));
    script.acknowledge(QStringLiteral("CEP Inválido!!"));
    script.acknowledge(QStringLiteral("Não foi possivel cadastrar o novo endereço de entrega do Destinatário. Segue "
                                      "abaixo o erro retornado:\rNão foi encontrada nenhuma cidade cadastrada com o "
                                      "cep informado."));
    ASSERT_TRUE(grava());
    EXPECT_TRUE(script.scriptDone());
    EXPECT_TRUE(valor("DESTINATARIO_ID_LOCAL_ENTREGA").isNull());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.LOCAL_ENTREGA")), antes);
}

// ---- The issuer's company and the out-of-state series ----

TEST_F(Regras, ANewCteRefusesAnIssuerOfAnotherCompany)
{
    cte(9001);
    console->B_Localiza->Click();
    db::Dataset& lista = *console->MainTable;
    lista.Insert();
    const std::pair<const char*, bool> casos[] = {
        {"11.222.333/0002-62", false}, // company 2's
        {"11.222.333/0001-81", true},  // the chosen company's
        {"99.999.999/0001-99", true},  // no company's
    };
    for (const auto& [cnpj, aceito] : casos) {
        define("EMITENTE_CNPJ", QLatin1String(cnpj));
        if (!aceito)
            script.acknowledge(
                QStringLiteral("Operação não permitida! Empresa relacionada ao Emitente diferente da empresa selecionada!"));
        EXPECT_EQ(console->validaEmpresaEmitente(), aceito) << cnpj;
        EXPECT_TRUE(script.scriptDone()) << cnpj;
    }
    lista.Cancel();

    edita(9001);
    define("EMITENTE_CNPJ", "11.222.333/0002-62");
    EXPECT_TRUE(console->validaEmpresaEmitente()) << "a stored CT-e keeps its company";
    lista.Cancel();
}

TEST_F(Regras, TheEditorRefusesAnIssuerOfAnotherCompanyOnLeavingIt)
{
    novo([&](FormDriver& f, TF_CteDetalhe&) {
        script.acknowledge(QStringLiteral("Atenção! Categoria não localizada!"));
        f.focus(QStringLiteral("edtEmitente"));
        define("EMITENTE_CODIGO_ENTIDADE", 101); // the carrier of company 2
        script.acknowledge(
            QStringLiteral("Operação não permitida! Empresa relacionada ao Emitente diferente da empresa selecionada!"));
        f.focus(QStringLiteral("edtDataSaida"));
        EXPECT_TRUE(valor("EMITENTE_CODIGO_ENTIDADE").isNull());
        descarta(f);
    });
}

TEST_F(Regras, AServiceOutsideTheIssuersStateTakesTheOutOfStateSeries)
{
    struct Caso {
        const char* nome;
        const char* inicio;
        int fechado;
        bool lugaresMudaram;
        bool renumera;
    };
    const Caso casos[] = {
        {"neither start nor end in the issuer's state", "PR", 0, true, true},
        {"starting in the issuer's state", "SC", 0, true, false},
        {"released", "PR", 1, true, false},
        {"places unchanged", "PR", 0, false, false},
    };
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.TRANSPORTADORA SET UTILIZA_SERIE_TRAN_FORA_ESTADO = 1 WHERE ID_ENTIDADE = 100"));
    qint64 id = 9001;
    for (const Caso& caso : casos) {
        cte(id, {{"FECHADO", caso.fechado}});
        const qint64 seguinte = proximoNumero(2, "CTe");
        edita(id);
        define("CIDADE_INICIO_PRESTACAO_UF", QLatin1String(caso.inicio));
        define("CIDADE_FINAL_PRESTACAO_UF", "SP");
        detalhe().oldInicioPrestacaoServico = 1;
        detalhe().newInicioPrestacaoServico = caso.lugaresMudaram ? 7 : 1;
        detalhe().oldFinalPrestacaoServico = detalhe().newFinalPrestacaoServico = 4;
        console->atualizaSerieNumeroCTeForaEstado();
        EXPECT_EQ(valor("SERIE").toInt(), caso.renumera ? 2 : 1) << caso.nome;
        EXPECT_EQ(valor("NUMERO_DOCUMENTO").toLongLong(), caso.renumera ? seguinte : id) << caso.nome;
        EXPECT_EQ(valor("ESPECIE").toString(), QStringLiteral("CTe")) << caso.nome;
        console->MainTable->Cancel();
        ++id;
    }
}

TEST_F(Regras, TheCompanysOwnOutOfStateSeriesOfTheCarrierWins)
{
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.TRANSPORTADORA SET UTILIZA_SERIE_TRAN_FORA_ESTADO = 1 WHERE ID_ENTIDADE = 100"));
    db.insert(QStringLiteral("ZORVA_VEN.TRANSPORTADORA_CTE"),
              {{"SEQUENCIAL_TRANSPORTADORA", 1}, {"CODIGO_EMPRESA", 1}, {"SERIE_TRANSPORTE_FORA_ESTADO", 7}});
    cte(9001);
    edita(9001);
    define("CIDADE_INICIO_PRESTACAO_UF", "PR");
    define("CIDADE_FINAL_PRESTACAO_UF", "SP");
    detalhe().oldInicioPrestacaoServico = 1;
    detalhe().newInicioPrestacaoServico = 7;
    console->atualizaSerieNumeroCTeForaEstado();
    EXPECT_EQ(valor("SERIE").toInt(), 7);
    console->MainTable->Cancel();
}

} // namespace
} // namespace zorva::cte_test
