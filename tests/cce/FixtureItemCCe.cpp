#include "FixtureItemCCe.h"

#include "cce/U_CartaCorrecaoEletronicaDetalheCTeItem/U_CartaCorrecaoEletronicaDetalheCTeItem.h"

#include <QLineEdit>

namespace zorva::cce_test {

void ItemEditor::SetUp()
{
    CartaCorrecao::SetUp();
    registraItemCartaCorrecao();

    const auto tag = [this](int id, const char* grupoCte, const char* campo, const char* campoSefaz) {
        db.insert(QStringLiteral("ZORVA_FIS.TAG_CCE_CTE"),
                  {{"ID_TAG_CCE_CTE", id}, {"DESCRICAO", QString::fromUtf8(campo)}, {"GRUPO_SEFAZ", "grp"},
                   {"CAMPO_SEFAZ", QString::fromUtf8(campoSefaz)}, {"GRUPO_CTE", QString::fromUtf8(grupoCte)},
                   {"CAMPO_CTE", QString::fromUtf8(campo)}, {"EXISTE_DEPENDECIA_GRUPO_CTE", 0}, {"ATIVO", 1}});
    };
    int id = 20;
    for (const char* campo : {"CODIGO_EQUIPAMENTO", "UF", "RENAVAM", "TARA_KG", "CAPACIDADE_KG", "CAPACIDADE_M3",
                              "TIPO_PROPRIEDADE_VEICULO", "TIPO_PROPRIETARIO", "CNPJ_PROPRIETARIO", "CPF_PROPRIETARIO",
                              "INSCRICAO_PROPRIETARIO", "RNTRC_PROPRIETARIO", "RAZAO_SOCIAL_PROPRIETARIO", "UF_PROPRIETARIO"})
    {
        tag(id, "Veículo", campo, id == 20 ? "cInt" : campo);
        ++id;
    }
    tag(40, "Motorista", "CPF", "CPF");
    id = 50;
    for (const char* campo : {"NFE_CHAVE_ACESSO", "NFE_PIN", "SERIE", "NUMERO", "DATA_EMISSAO", "VALOR_ICMS"})
        tag(id++, "Documentos", campo, campo);
    tag(60, "Local Início da Prestação", "CIDADE_INI_CMUN", "cMunIni");
    tag(61, "Local Início da Prestação", "CIDADE_INI_XMUN", "xMunIni");
    tag(62, "Local Início da Prestação", "CIDADE_INI_UF", "UFIni");
    id = 70;
    for (const char* sufixo : {"LOGRADOURO", "NUMERO", "BAIRRO", "CIDADE_CODIGO_IBGE", "CIDADE", "CEP", "UF",
                               "ID_PROPRIEDADE_RURAL", "TIPO_ENDERECO"})
        tag(id++, "Endereço Remetente", (QByteArray("REMETENTE_") + sufixo).constData(), sufixo);
    id = 80;
    for (const char* sufixo : {"CNPJ", "CPF", "INSCRICAO_ESTADUAL", "FONE", "RAZAO_SOCIAL", "ID_ENTIDADE"})
        tag(id++, "Expedidor", (QByteArray("EXPEDIDOR_") + sufixo).constData(), sufixo);
    id = 90;
    for (const char* sufixo : {"ENDERECO", "NUMERO", "BAIRRO", "CIDADE_CODIGO_IBGE", "CIDADE", "CEP", "UF",
                               "ID_PROPRIEDADE", "TIPO_ENDERECO"})
        tag(id++, "Endereço Expedidor", (QByteArray("EXPEDIDOR_") + sufixo).constData(), sufixo);
    tag(100, "Seguro", "VALOR_CARGA", "vCarga");
    tag(101, "Seguro", "RESPONSAVEL_SEGURO", "respSeg");
    tag(110, "Tipo do Serviço", "TIPO_SERVICO", "tpServ");

    // The fleet: three vehicles on the CT-e, a fourth in the register.
    const auto equipamento = [this](int codigo, const char* descricao, const char* placa, int tara, int rodado) {
        db.insert(QStringLiteral("ZORVA_FRO.EQUIPAMENTO"),
                  {{"CODIGO_EQUIPAMENTO", codigo}, {"DESCRICAO", descricao}, {"NUMERO_PLACA", placa}, {"UF", "SC"},
                   {"RENAVAM", "00639257712"}, {"TARA_KG", tara}, {"CAPACIDADE_KG", 27000}, {"CAPACIDADE_M3", 90},
                   {"TIPO_RODADO", rodado}, {"SITUACAO_BLOQUEIO", "D"}, {"CONDICAO_EQUIPAMENTO", "P"}});
    };
    equipamento(501, "CAVALO VOLVO", "AAA-1111", 9000, 3);
    equipamento(502, "CARRETA BAU", "ABC-1234", 7000, 0);
    equipamento(503, "CARRETA GRADE", "DEF-5678", 7100, 0);
    equipamento(504, "CARRETA NOVA", "XYZ-9876", 7500, 0);
    int veiculo = 11;
    for (int codigo : {501, 502, 503}) {
        const QVariant placa = db.scalar(QStringLiteral("SELECT NUMERO_PLACA FROM ZORVA_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = :c"),
                                         {{"c", codigo}});
        const QVariant tara = db.scalar(QStringLiteral("SELECT TARA_KG FROM ZORVA_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = :c"),
                                        {{"c", codigo}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VEICULO"),
                  {{"ID_CTE_VEICULO", veiculo++}, {"ID_CTE", 10}, {"CODIGO_EQUIPAMENTO", codigo}, {"PLACA_VEICULO", placa},
                   {"UF", "SC"}, {"RENAVAM", "00639257712"}, {"TARA_KG", tara}, {"CAPACIDADE_KG", 27000},
                   {"CAPACIDADE_M3", 90}, {"TIPO_PROPRIEDADE_VEICULO", "P"}, {"TIPO_PROPRIETARIO", "J"},
                   {"TIPO_RODADO", codigo == 501 ? 3 : 0}});
    }

    // Drivers: the CT-e's and an employee to replace it.
    db.insert(QStringLiteral("ZORVA_FIS.CTE_MOTORISTA"),
              {{"ID_CTE_MOTORISTA", 21}, {"ID_CTE", 10}, {"CODIGO_MOTORISTA", 600}, {"CPF", "111.444.777-35"}, {"NOME", "PEDRO"}});
    db.insert(QStringLiteral("ZORVA_FIS.SEGURADORA"), {{"ID_SEGURADORA", 1}, {"NOME", "SEGURADORA UM"}});
    db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", 710}, {"CODIGO_ENTIDADE", 710}, {"NOME", "Joao da Silva"},
                                                     {"CPF_CNPJ", "529.982.247-25"}});
    db.exec(QStringLiteral("INSERT INTO ZORVA_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE, SITUACAO_BLOQUEIO, "
                           "DATA_VALIDADE_CNH, DATA_VIGENCIA_SEGURO, ID_SEGURADORA, CODIGO_SEGURO) VALUES (700, 'JOAO', 710, "
                           "'D', TO_DATE('15/01/2025', 'DD/MM/YYYY'), SYSDATE + 365, 1, 'S-1')"));

    // Documents: two NF-e.
    db.insert(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"),
              {{"ID_CTE_DOCUMENTO", 31}, {"ID_CTE", 10}, {"NFE_CHAVE_ACESSO", kChaveDoc1}, {"NFE_PIN", "111"}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"),
              {{"ID_CTE_DOCUMENTO", 32}, {"ID_CTE", 10}, {"NFE_CHAVE_ACESSO", kChaveDoc1}, {"NFE_PIN", "222"}});

    // Cities, the postal code of the local tables, the parties and the sender's property.
    db.insert(QStringLiteral("ZORVA_FIN.CIDADE"),
              {{"ID_CIDADE", 1}, {"CODIGO", 1}, {"DESCRICAO", "JOINVILLE"}, {"UF", "SC"}, {"CODIGO_MUNICIPIO_IBGE", 4209102}});
    db.insert(QStringLiteral("ZORVA_FIN.CIDADE"),
              {{"ID_CIDADE", 2}, {"CODIGO", 2}, {"DESCRICAO", "CURITIBA"}, {"UF", "PR"}, {"CODIGO_MUNICIPIO_IBGE", 4106902}});
    db.insert(QStringLiteral("ZORVA_FIN.CEP"),
              {{"CEP", "80020-310"}, {"LOGRADOURO", "RUA XV DE NOVEMBRO"}, {"CODIGO_CIDADE", 2}, {"BAIRRO", "CENTRO"}});
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET CODIGO_ENTIDADE = 200, CPF_CNPJ = '11.444.777/0001-61', "
                           "ENDERECO = 'RUA DAS FLORES', NUMERO = '10', BAIRRO = 'CENTRO', CIDADE = 'JOINVILLE', "
                           "CEP = '89201-000', UF = 'SC' WHERE ID_ENTIDADE = 200"));
    db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"),
              {{"ID_ENTIDADE", 300}, {"CODIGO_ENTIDADE", 300}, {"NOME", "EXPEDIDORA UM LTDA"}, {"CPF_CNPJ", "11.222.333/0001-81"},
               {"ENDERECO", "RUA A"}, {"NUMERO", "1"}, {"BAIRRO", "CENTRO"}, {"CIDADE", "JOINVILLE"}, {"CEP", "89201-000"},
               {"UF", "SC"}, {"FONE", "4733330000"}});
    db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"),
              {{"ID_ENTIDADE", 400}, {"CODIGO_ENTIDADE", 400}, {"NOME", "Maria Souza"}, {"CPF_CNPJ", "529.982.247-25"},
               {"ENDERECO", "RUA A"}, {"NUMERO", "1"}, {"BAIRRO", "CENTRO"}, {"CIDADE", "JOINVILLE"}, {"CEP", "89201-000"},
               {"UF", "SC"}, {"FONE", "4799990000"}});
    db.insert(QStringLiteral("ZORVA_PEC.PROPRIEDADE_RURAL"),
              {{"ID_PROPRIEDADE_RURAL", 900}, {"ID_ENTIDADE", 200}, {"NOME", "FAZENDA BOA VISTA"}});
    db.exec(QStringLiteral(
        "UPDATE ZORVA_FIS.CTE SET TIPO_SERVICO = 0, ID_CIDADE_INICIO_PRESTACAO = 1, REMETENTE_MODELO_DOCUMENTO = 55, "
        "REMETENTE_TIPO_ENDERECO = 2, REMETENTE_ID_PROPRIEDADE_RURAL = 900, REMETENTE_CEP = '89201-000', "
        "REMETENTE_LOGRADOURO = 'RUA DAS FLORES', REMETENTE_NUMERO = '10', REMETENTE_BAIRRO = 'CENTRO', "
        "REMETENTE_CIDADE = 'JOINVILLE', REMETENTE_CIDADE_CODIGO_IBGE = 4209102, REMETENTE_UF = 'SC', "
        "REMETENTE_PAIS = 'BRASIL', REMETENTE_PAIS_CODIGO_IBGE = 1058, "
        "EXPEDIDOR_ID_ENTIDADE = 300, EXPEDIDOR_TIPO_ENDERECO = 0, EXPEDIDOR_CNPJ = '11.222.333/0001-81', "
        "EXPEDIDOR_RAZAO_SOCIAL = 'EXPEDIDORA UM LTDA', EXPEDIDOR_FONE = '4733330000', EXPEDIDOR_CEP = '89201-000', "
        "EXPEDIDOR_ENDERECO = 'RUA A', EXPEDIDOR_NUMERO = '1', EXPEDIDOR_BAIRRO = 'CENTRO', EXPEDIDOR_CIDADE = 'JOINVILLE', "
        "EXPEDIDOR_CIDADE_CODIGO_IBGE = 4209102, EXPEDIDOR_UF = 'SC' WHERE ID_CTE = 10"));
}

void ItemEditor::incluir(const std::function<void(test::FormDriver&)>& acao, const QStringList& mensagens, bool abreTela)
{
    if (abreTela) {
        abre();
        novaCarta({});
    }
    script.onModal(QStringLiteral("F_CartaCorrecaoEletronicaDetalheCTeItem"), acao);
    for (const QString& mensagem : mensagens)
        script.acknowledge(mensagem);
    F_CartaCorrecaoEletronicaDetalheCTe->B_IncluirAlteracaoClick(nullptr);
}

QStringList ItemEditor::itens() const
{
    db::Dataset& lista = *F_CartaCorrecaoEletronicaDetalheCTe->Q_CTeCCeItem;
    QStringList linhas;
    for (int linha = 0; linha < lista.RecordCount(); ++linha) {
        QStringList valores;
        for (const char* campo : {"CAMPO_SEFAZ", "VALOR_OLD", "VALOR_ALTERADO", "NUMERO_ITEM_ALTERADO", "ID_ITEM_ALTERADO",
                                  "ENVIA_TAG_SEFAZ"})
            valores << lista.RowValue(linha, lista.FieldByName(QString::fromLatin1(campo)).Index()).toString();
        linhas << valores.join(QLatin1Char('|'));
    }
    return linhas;
}

void ItemEditor::digita(test::FormDriver& f, const QString& edit, const QString& texto, const QString& proximo)
{
    ASSERT_TRUE(f.focus(edit));
    f.find<QLineEdit>(edit).selectAll();
    f.type(edit, texto);
    f.focus(proximo);
}

} // namespace zorva::cce_test
