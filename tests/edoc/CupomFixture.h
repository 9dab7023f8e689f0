#pragma once
// The manager screen as the point-of-sale program drives it: a company with its point-of-sale
// parameters, two points of sale, products, payment forms and coupons in the point of sale's
// database (a second named connection on the test database), the fake manager and the fake SAT
// service of point of sale 1.
#include "edoc/eDoc/U_eDoc.h"
#include "fakes/FakeManager.h"
#include "fakes/FakeSat.h"

#include "database/TestDatabase.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/Connection.h"
#include "main/TestLocations.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace zorva::edoc_test {

// Coupons of the fixture.
inline constexpr double kCupomAnonimo = 10;      // consumer without identification, cash 50 with change 5 for 45
inline constexpr double kCupomConsumidor = 11;   // consumer with CPF and address, card payment
inline const QString kChaveAnonimo = QStringLiteral("50250612345678000195650010000001231000000100");
inline const QString kChaveConsumidor = QStringLiteral("50250612345678000195650010000001241000000115");

class CupomFixture : public testing::Test {
protected:
    CupomFixture() : pdv(db.connection().openShared(kConexaoPDV))
    {
        linhasBase();
        cupom(kCupomAnonimo, kChaveAnonimo, 123, {{"CPF", "00000000000"}, {"VALOR_TROCO", 5}});
        item(101, kCupomAnonimo, 1, 2, 22.5, {});
        recebimento(201, kCupomAnonimo, 1, 45, "M");
        cupom(kCupomConsumidor, kChaveConsumidor, 124,
              {{"CPF", "12345678909"}, {"ID_CLIENTE", 1}, {"EMAIL", "maria@exemplo.com.br"}, {"OBSERVACOES", "Entregar\nno portão"}});
        item(111, kCupomConsumidor, 1, 1, 30, {});
        item(112, kCupomConsumidor, 2, 3, 5, {{"ICMS_CST", "060"}, {"VALOR_DESCONTO", 1.5}});
        recebimento(211, kCupomConsumidor, 2, 43.5, "M");
        tela = std::make_unique<TF_eDoc>();
        tela->setarParametrosEDocNFCe(1, tcDBE, 1, oePDV);
    }

    void linhasBase()
    {
        db.insert("ZORVA_PDV.CIDADE", {{"ID_CIDADE", 1}, {"DESCRICAO", "CAMPO GRANDE"}, {"UF", "MS"}, {"CODIGO_MUNICIPIO_IBGE", "5002704"}});
        db.insert("ZORVA_PDV.CIDADE", {{"ID_CIDADE", 2}, {"DESCRICAO", "DOURADOS"}, {"UF", "MS"}, {"CODIGO_MUNICIPIO_IBGE", "5003702"}});
        db.insert("ZORVA_PDV.CEP", {{"CEP", "79800-000"}, {"ID_CIDADE", 2}});
        db.insert("ZORVA_PDV.EMPRESA",
                  {{"CODIGO_EMPRESA", 1}, {"CGC", "12.345.678/0001-95"}, {"RAZAO_SOCIAL", "ZORVA COMERCIO DE ALIMENTOS LTDA"},
                   {"NOME_FANTASIA", "ZORVA"}, {"ENDERECO", " Rua das Flores "}, {"NUMERO", "100"}, {"BAIRRO", "Centro"},
                   {"CEP", "79000-000"}, {"CIDADE", "Campo Grande"}, {"UF", "MS"}, {"ID_CIDADE", 1},
                   {"FONE", "(67) 3333-4444"}, {"INSCRICAO_ESTADUAL", "28.123.456-7"}, {"REGIME_TRIBUTARIO", 1}});
        db.insert("ZORVA_PDV.PARAMETROS",
                  {{"CODIGO_EMPRESA", 1}, {"EDOC_HOST", "127.0.0.1"}, {"EDOC_PORTA", QString::number(manager.port())},
                   {"EDOC_GRUPO", "grupo"}, {"EDOC_USUARIO", "usuario"}, {"EDOC_SENHA", "senha"}, {"EDOC_DELIMITADOR", "|"},
                   {"EDOC_MOTIVOS_CONTINGENCIA", ";Sem internet; ;Falha na SEFAZ;"}, {"VERSAO_XML_NFCE", "4.00"},
                   {"VERSAO_XML", "4.00"}, {"IDENTIFICACAO_AMBIENTE_NFCE", 1}, {"SAT_DELIMITADOR", "|"},
                   {"CNPJ_SOFTWARE_HOUSE", "11222333000181"}, {"SAT_CNPJ", "12345678000195"}, {"SAT_GRUPO", "caixas"},
                   {"SAT_USUARIO", "sat"}, {"SAT_SENHA", "segredo"}});
        db.insert("ZORVA_PDV.PARAMETRO_EMPRESA", {{"CODIGO_EMPRESA", 1}, {"SAT_ID_MODELO_DOCUMENTO", 3}});
        db.insert("ZORVA_PDV.PARAMETROS_VENDA", {{"CODIGO_EMPRESA", 1}, {"SERIE", "2"}});
        for (int pdvs : {1, 2, 3})
            db.insert("ZORVA_PDV.PDV",
                      {{"SEQUENCIAL_PDV", pdvs}, {"CODIGO_EMPRESA", 1}, {"ATIVO", pdvs == 3 ? 0 : 1}, {"MODO_INTEGRACAO", "ONLINE"},
                       {"TIPO_EMISSAO", "1"}, {"NFCE_IMPRESSORA", "IMPRESSORA-CAIXA"}, {"FORMA_IMPRESSAO", "E"},
                       {"SAT_SERIE", "900123456"}, {"SAT_PORTA", QString::number(sat.port())}, {"SAT_IP", "127.0.0.1"},
                       {"SAT_VERSAO", " 0.07 "}, {"SAT_SIGN_AC", "SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT"}});
        db.insert("ZORVA_PDV.MODELO_DOCUMENTO_EFD", {{"ID_MODELO_DOCUMENTO_EFD", 1}, {"CODIGO", "65"}});
        db.insert("ZORVA_PDV.NATUREZA_OPERACAO", {{"CODIGO_NATUREZA_OPERACAO", "5102"}, {"DESCRICAO", "Venda de mercadoria"}});
        db.insert("ZORVA_PDV.CLASSIFICACAO_FISCAL", {{"ID_CLASSIFICACAO_FISCAL", 1}, {"CODIGO_NCM", "0713.33.19"}, {"CODIGO_CEST", "17.030.00"}});
        db.insert("ZORVA_PDV.PRODUTO", {{"ID_PRODUTO", 1}, {"CODIGO_PRODUTO", "P001"}, {"DESCRICAO", "Feijão Preto Ação"},
                                        {"CODIGO_UNIDADE_MEDIDA", "UN"}, {"ID_CLASSIFICACAO_FISCAL", 1}});
        db.insert("ZORVA_PDV.FORMA_PAGAMENTO", {{"ID_FORMA_PAGAMENTO", 1}, {"DESCRICAO", "Dinheiro"}, {"CODIGO_FORMA_PGTO_SEFAZ", "01"}, {"ATIVO", 1}});
        db.insert("ZORVA_PDV.FORMA_PAGAMENTO", {{"ID_FORMA_PAGAMENTO", 2}, {"DESCRICAO", "Cartão de Débito"}, {"CODIGO_FORMA_PGTO_SEFAZ", "04"}, {"ATIVO", 1}});
        db.insert("ZORVA_PDV.ENTIDADE", {{"ID_ENTIDADE", 1}, {"CPF_CNPJ", "12345678909"}, {"NAO_CONTRIBUINTE_ICMS", 1}});
        db.insert("ZORVA_PDV.CLIENTE", {{"ID_CLIENTE", 1}, {"ID_ENTIDADE", 1}, {"RAZAO_SOCIAL", "Maria da Silva"},
                                        {"ENDERECO", "Av. Brasil "}, {"NUMERO", "50"}, {"BAIRRO", " Jardim América"},
                                        {"CEP", "79800-000"}, {"CIDADE", "dourados"}, {"UF", "MS"}, {"FONE", "(67) 99999-8888"},
                                        {"TIPO_PESSOA", "F"}});
    }

    void cupom(double id, const QString& chave, int numero, const test::Values& extra)
    {
        db.insert("ZORVA_PDV.CUPOM",
                  test::Com({{"ID_CUPOM", id}, {"SEQUENCIAL_PDV", 1}, {"CODIGO_EMPRESA", 1}, {"NUMERO_CUPOM", numero}, {"SERIE", "1"},
                             {"SITUACAO", "D"}, {"CHAVE_ACESSO", chave},
                             {"SENHA_CHAVE_ACESSO", QStringLiteral("%1").arg(qint64(id), 8, 10, QLatin1Char('0'))},
                             {"CODIGO_MODELO_DOCUMENTO", "65"}, {"ID_MODELO_DOCUMENTO_EFD", 1}, {"TIPO_NOTA", "NFCE"},
                             {"TIPO_EMISSAO_NFCE", 1}, {"DATA_EMISSAO", QDateTime(QDate(2025, 6, 10), QTime(14, 30))},
                             {"CRIACAO_DATA", QDateTime(QDate(2025, 6, 10), QTime(14, 0))}, {"VALOR_APROXIMADO_TRIBUTOS", 3.5}},
                            extra));
    }

    void item(int id, double cupom, int sequencia, double quantidade, double unitario, const test::Values& extra)
    {
        db.insert("ZORVA_PDV.CUPOM_ITEM",
                  test::Com({{"ID_CUPOM_ITEM", id}, {"ID_CUPOM", cupom}, {"SEQUENCIAL_INS", sequencia}, {"ID_PRODUTO", 1},
                             {"CODIGO_BARRA", "7891234567895"}, {"CODIGO_NATUREZA_OPERACAO", "5102"}, {"QUANTIDADE", quantidade},
                             {"VALOR_UNITARIO", unitario}, {"VALOR_BRUTO", quantidade * unitario}, {"ORIGEM", 0},
                             {"ICMS_CST", "102"}, {"ICMS_ALIQUOTA", 0}, {"PIS_CST", "49"}, {"COFINS_CST", "49"},
                             {"VALOR_APROXIMADO_TRIBUTOS", 1.75}},
                            extra));
    }

    void recebimento(int id, double cupom, int forma, double valor, const char* origem)
    {
        db.insert("ZORVA_PDV.CUPOM_RECEBIMENTO", {{"ID_CUPOM_RECEBIMENTO", id}, {"ID_CUPOM", cupom}, {"ID_FORMA_PAGAMENTO", forma},
                                                  {"VALOR", valor}, {"ORIGEM", origem}});
    }

    QVariant coluna(double id, const char* nome)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_PDV.CUPOM WHERE ID_CUPOM = :id").arg(QLatin1String(nome)), {{"id", id}});
    }

    // Lines of the panel in a colour.
    QStringList linhas(ui::TColor cor) const
    {
        QStringList r;
        const QStringList todas = fita.Lines();
        for (int i = 0; i < todas.size(); ++i)
            if (fita.LineColor(i) == cor && !todas[i].trimmed().isEmpty())
                r << todas[i];
        return r;
    }

    static void confereGolden(const QString& nome, const QString& texto)
    {
        const QString caminho = zorva::test::location("EDOC_GOLDEN_DIR") + QStringLiteral("/nfce/") + nome;
        QFile arquivo(caminho);
        if (qEnvironmentVariableIsSet("ZORVA_UPDATE_GOLDEN")) {
            ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
            arquivo.write(texto.toUtf8());
            return;
        }
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << caminho.toStdString();
        EXPECT_EQ(QString::fromUtf8(arquivo.readAll()).toStdString(), texto.toStdString()) << nome.toStdString();
    }

    TFormaEmissao normal() const { return TFormaEmissao(); }

    test::TestDatabase db;
    std::unique_ptr<db::Connection> pdv;
    fakes::FakeManager manager;
    fakes::FakeSat sat;
    test::ScriptedInteraction interacao;
    ui::TRichEdit fita;
    std::unique_ptr<TF_eDoc> tela;
};

} // namespace zorva::edoc_test
