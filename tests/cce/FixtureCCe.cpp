#include "FixtureCCe.h"

#include "platform/db/Query.h"
#include "shell/U_FuncoesBD.h"

namespace zorva::cce_test {

void ItemEditorFalso::mostrar(db::Dataset& itens, const QString& grupoInicial)
{
    estado_.grupos << grupoInicial;
    if (estado_.fila.isEmpty())
        return;
    for (const ItemCCe& item : estado_.fila.takeFirst()) {
        db::Query tag(*db::Connection::byName(QStringLiteral("Data_Base")),
                      QStringLiteral("SELECT DESCRICAO, GRUPO_SEFAZ, CAMPO_SEFAZ, GRUPO_CTE, ENVIA_TAG_SEFAZ, "
                                     "EXISTE_DEPENDECIA_GRUPO_CTE, NOME_GRUPO_CTE_DEPENDENCIA FROM ZORVA_FIS.TAG_CCE_CTE "
                                     "WHERE ID_TAG_CCE_CTE = :id"));
        tag.bind(QStringLiteral("id"), item.tag);
        tag.exec();
        tag.next();
        itens.Append();
        const auto define = [&itens](const char* campo, const QVariant& valor) {
            itens.FieldByName(QString::fromLatin1(campo)).SetValue(valor);
        };
        define("ID_CTE_CCE_ITEM", ProximoValorSequencia(QStringLiteral("ZORVA_FIS.SQ_CTE_CCE_ITEM")));
        define("ID_CTE_CCE", 0);
        define("ID_TAG_CCE_CTE", item.tag);
        define("VALOR_ALTERADO", item.valor);
        define("VALOR_OLD", item.antigo);
        define("NUMERO_ITEM_ALTERADO", item.numeroItem);
        define("CAMPO_ALTERADO", tag.value(0));
        define("GRUPO_SEFAZ", tag.value(1));
        define("CAMPO_SEFAZ", tag.value(2));
        define("GRUPO_CTE", tag.value(3));
        define("ENVIA_TAG_SEFAZ", tag.value(4));
        define("EXISTE_DEPENDECIA_GRUPO_CTE", tag.value(5));
        define("NOME_GRUPO_CTE_DEPENDENCIA", tag.value(6));
        itens.Post();
    }
}

void CartaCorrecao::SetUp()
{
    usuario = db.scalar(QStringLiteral("SELECT USER FROM DUAL")).toString();
    db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"),
              {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "TRANSPORTES DEMO"}, {"CGC", "11.222.333/0001-81"}, {"UF", "SC"}});
    db.insert(QStringLiteral("ZORVA_NFE.PARAMETROS"),
              {{"CODIGO_EMPRESA", 1}, {"VERSAO_CTE_MODAL", "4.00"}, {"EDOC_HOST", "127.0.0.1"},
               {"EDOC_PORTA", QString::number(manager.port())}, {"EDOC_GRUPO", "MATRIZ"}, {"EDOC_USUARIO", "transmissor"},
               {"EDOC_SENHA", "s3nh@"}, {"EDOC_DELIMITADOR", "|"}, {"IMPRESSORAS_EDOC", "LASER01; ;EXPEDICAO"}});
    db.insert(QStringLiteral("ZORVA_VEN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}, {"CTE_CCE_CONDICAO_USO", kCondicaoUso},
                                                       {"VALIDA_SEGURO_MOTORISTA", 1}, {"DIAS_ALERTA_VECTO_SEGURO", 15}});
    db.insert(QStringLiteral("ZORVA_VEN.PARAMETROS_USUARIO_CCE_CTE"), {{"USUARIO", usuario}, {"CODIGO_EMPRESA", 1}});
    db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", 100}, {"NOME", "TRANSPORTES DEMO LTDA"},
                                                     {"CPF_CNPJ", "11.222.333/0001-81"}});
    db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", 200}, {"NOME", "CLIENTE PAGADOR SA"}});
    db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE_EMAIL"), {{"ID_ENTIDADE_EMAIL", 1}, {"ID_ENTIDADE", 200}, {"TIPO_MAIL", "FA"},
                                                           {"EMAIL", "fiscal@cliente.com.br"}});
    db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE_EMAIL"), {{"ID_ENTIDADE_EMAIL", 2}, {"ID_ENTIDADE", 200}, {"TIPO_MAIL", "FI"},
                                                           {"EMAIL", "financeiro@cliente.com.br"}});
    db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE_EMAIL"), {{"ID_ENTIDADE_EMAIL", 3}, {"ID_ENTIDADE", 200}, {"TIPO_MAIL", "FA"},
                                                           {"EMAIL", "faturas@cliente.com.br"}});
    db.insert(QStringLiteral("ZORVA_VEN.CATEGORIA_PEDIDO"), {{"SEQUENCIAL_CATEGORIA_PEDIDO", 7}, {"LIVRO_FISCAL", 1}});
    db.insert(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"), {{"ID_CATEGORIA_CTE", 1}, {"SEQUENCIAL_CATEGORIA_PEDIDO", 7}});
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.CTE (ID_CTE, CODIGO_EMPRESA, ESPECIE, SERIE, NUMERO_DOCUMENTO, CHAVE_ACESSO, "
                           "SITUACAO, FECHADO, TIPO_CTE, VERSAO_MODAL, DATA_EMISSAO, EMITENTE_ID_ENTIDADE, TOMADOR_PAPEL, "
                           "REMETENTE_ID_ENTIDADE, REMETENTE_RAZAO_SOCIAL, ID_CATEGORIA_CTE, CFOP, OBSERVACOES_GERAIS, "
                           "VALOR_PRESTACAO_SERVICO_TOTAL) "
                           "VALUES (10, 1, 'CTe', 1, 123, :chave, 'A', 1, 0, '4.00', TO_DATE('15/01/2025', 'DD/MM/YYYY'), 100, 0, "
                           "200, 'CLIENTE PAGADOR SA', 1, 5353, 'antes', 1234.5)"),
            {{"chave", kChave}});
    const auto tag = [this](int id, const char* descricao, const char* grupoSefaz, const char* campoSefaz, const char* grupoCte,
                            const char* tabela, const char* campo, int envia, const char* dependencia) {
        db.insert(QStringLiteral("ZORVA_FIS.TAG_CCE_CTE"),
                  {{"ID_TAG_CCE_CTE", id}, {"DESCRICAO", descricao}, {"GRUPO_SEFAZ", grupoSefaz}, {"CAMPO_SEFAZ", campoSefaz},
                   {"GRUPO_CTE", grupoCte}, {"TABELA_CTE", tabela}, {"CAMPO_CTE", campo}, {"ENVIA_TAG_SEFAZ", envia},
                   {"EXISTE_DEPENDECIA_GRUPO_CTE", dependencia ? 1 : 0},
                   {"NOME_GRUPO_CTE_DEPENDENCIA", dependencia ? QVariant(QString::fromUtf8(dependencia)) : QVariant()},
                   {"ATIVO", 1}});
    };
    tag(1, "Observações Gerais", "compl", "xObs", "Observação", "CTE", "OBSERVACOES_GERAIS", 1, nullptr);
    tag(2, "Observações Fisco", "compl", "xFisco", "Impostos", "CTE", "OBSERVACOES_FISCO", 0, nullptr);
    tag(3, "Placa", "veic", "placa", "Veículo", "CTE_VEICULO", "PLACA_VEICULO", 1, "Motorista");
    tag(4, "Nome Motorista", "moto", "xNome", "Motorista", "CTE_MOTORISTA", "NOME", 1, nullptr);
    tag(5, "CFOP", "ide", "CFOP", "Transporte", "CTE", "CFOP", 1, nullptr);

    fakes::FakeManagerDocument cte;
    cte.kind = QStringLiteral("cte");
    cte.chave = kChave;
    cte.protocolo = QStringLiteral("142250000000001");
    manager.put(cte);
    ServicoTela<TelaItemCartaCorrecao>::Registra(
        [this](QWidget*) { return std::make_unique<ItemEditorFalso>(itemEditor); });
}

void CartaCorrecao::TearDown()
{
    tela.reset();
    ServicoTela<TelaItemCartaCorrecao>::Registra({});
}

TF_CartaCorrecaoEletronicaCTe& CartaCorrecao::abre(int idCte)
{
    tela = std::make_unique<TF_CartaCorrecaoEletronicaCTe>();
    script.onModal(QStringLiteral("F_CartaCorrecaoEletronicaCTe"), [](test::FormDriver& f) { f.close(); });
    qint16 qtde = 0;
    tela->gerenciarCCE(idCte, qtde);
    return *tela;
}

void CartaCorrecao::novaCarta(const QList<ItemCCe>& itens)
{
    TF_CartaCorrecaoEletronicaDetalheCTe& editor = *F_CartaCorrecaoEletronicaDetalheCTe;
    editor.idCTeCCe = double(ProximoValorSequencia(QStringLiteral("ZORVA_FIS.SQ_CTE_CCE")));
    editor.Q_CTeCCeItem->Close();
    editor.Q_CTeCCeItem->ParamByName(QStringLiteral("id_cte_cce")).SetValue(qint64(editor.idCTeCCe));
    editor.Q_CTeCCeItem->Open();
    adiciona(itens);
}

void CartaCorrecao::adiciona(const QList<ItemCCe>& itens)
{
    itemEditor.fila << itens;
    ItemEditorFalso(itemEditor).mostrar(*F_CartaCorrecaoEletronicaDetalheCTe->Q_CTeCCeItem, {});
    itemEditor.grupos.removeLast();
}

QStringList CartaCorrecao::estado()
{
    QStringList linhas;
    const auto junta = [&](const QString& sql) {
        db::Query q(db.connection(), sql);
        q.exec();
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < q.columnCount(); ++i)
                valores << q.value(i).toString();
            linhas << valores.join(QLatin1Char('|'));
        }
    };
    junta(QStringLiteral("SELECT ID_CTE_CCE, ID_CTE, USUARIO_CRIACAO, SEQUENCIAL_EVENTO, CONDICAO_USO, NUMERO_PROTOCOLO, "
                         "NVL2(DATA_REGISTRO_EVENTO, 'registrado', '-'), NVL2(TX2, 'tx2', '-') FROM ZORVA_FIS.CTE_CCE ORDER BY 1"));
    junta(QStringLiteral("SELECT ID_CTE_CCE_ITEM, ID_CTE_CCE, ID_TAG_CCE_CTE, VALOR_ALTERADO, NUMERO_ITEM_ALTERADO, VALOR_OLD, "
                         "ENVIA_TAG_SEFAZ FROM ZORVA_FIS.CTE_CCE_ITEM ORDER BY 1"));
    junta(QStringLiteral("SELECT CFOP, OBSERVACOES_GERAIS, OBSERVACOES_FISCO FROM ZORVA_FIS.CTE WHERE ID_CTE = 10"));
    return linhas;
}

QList<fakes::FakeRequest> CartaCorrecao::pedidos(const QByteArray& caminho) const
{
    QList<fakes::FakeRequest> achados;
    for (const fakes::FakeRequest& r : manager.requests())
        if (r.path == caminho)
            achados << r;
    return achados;
}

} // namespace zorva::cce_test
