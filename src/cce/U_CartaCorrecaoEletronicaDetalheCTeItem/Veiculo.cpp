// The vehicle group: the CT-e's vehicle chosen by its equipment code, the new vehicle from the
// fleet register (or an added vehicle), the checks and the items.
#include "Apoio.h"
#include "U_CartaCorrecaoEletronicaDetalheCTeItem.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Colors.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/StdCtrls.h"
#include "shell/NumEdit.h"

#include <QHBoxLayout>

namespace zorva {

namespace {

const QList<std::pair<QString, QString>> kRotulosVeiculo = {
    {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
    {QStringLiteral("Placa"), QStringLiteral("Placa")},
    {QStringLiteral("UF"), QStringLiteral("UF")},
    {QStringLiteral("Renavam"), QStringLiteral("RENAVAM")},
    {QStringLiteral("Tara"), QStringLiteral("Tara (kg)")},
    {QStringLiteral("CapacidadeKg"), QStringLiteral("Capacidade (kg)")},
    {QStringLiteral("CapacidadeM3"), QStringLiteral("Capacidade (m³)")},
    {QStringLiteral("Propriedade"), QStringLiteral("Propriedade")},
    {QStringLiteral("TipoProprietario"), QStringLiteral("Tipo Proprietário")},
    {QStringLiteral("CnpjCpf"), QStringLiteral("CNPJ/CPF")},
    {QStringLiteral("Inscricao"), QStringLiteral("Inscrição Estadual")},
    {QStringLiteral("Rntrc"), QStringLiteral("RNTRC")},
    {QStringLiteral("Proprietario"), QStringLiteral("Proprietário")},
    {QStringLiteral("UFProprietario"), QStringLiteral("UF Proprietário")},
};

QList<std::pair<QString, QString>> rotulosDoLado(const QString& lado)
{
    QList<std::pair<QString, QString>> r;
    for (const auto& [nome, titulo] : kRotulosVeiculo)
        r << std::pair{QStringLiteral("lblVeiculo") + lado + nome, titulo};
    return r;
}

// The vehicle of a CT-e row or of the register: the owner's data only for a third party's vehicle.
TVeiculo veiculoDaLinha(const cce_item::Linha& l, bool terceiro)
{
    TVeiculo v;
    v.placaVeiculo = cce_item::placaLimpa(l.value(QStringLiteral("PLACA")).toString());
    v.uf = l.value(QStringLiteral("UF")).toString();
    const QString renavam = l.value(QStringLiteral("RENAVAM")).toString();
    v.renavam = renavam.isEmpty() ? QString() : renavam.rightJustified(9, QLatin1Char('0'));
    v.tarakg = l.value(QStringLiteral("TARA_KG")).toDouble();
    v.capacidadeKg = l.value(QStringLiteral("CAPACIDADE_KG")).toDouble();
    v.capacidadeM3 = l.value(QStringLiteral("CAPACIDADE_M3")).toDouble();
    const QVariant rodado = l.value(QStringLiteral("TIPO_RODADO"));
    v.tipoRodado = rodado.isNull() ? QStringLiteral("00") : QString::number(rodado.toInt()).rightJustified(2, QLatin1Char('0'));
    v.tipoCarroceria = QStringLiteral("00");
    const QString tipo = l.value(QStringLiteral("TIPO_PROPRIETARIO")).toString();
    v.tipoProprietario = tipo.isEmpty() ? QStringLiteral("J") : tipo;
    v.tipoPropriedadeVeiculo = terceiro ? QStringLiteral("2") : QStringLiteral("1");
    if (terceiro) {
        v.cnpjCpfProprietario = cce_item::digitos(l.value(QStringLiteral("CNPJ_CPF")).toString())
                                    .rightJustified(v.tipoProprietario == QLatin1String("F") ? 11 : 14, QLatin1Char('0'));
        const QString ie = l.value(QStringLiteral("INSCRICAO")).toString();
        v.inscricaoProprietario = ie.toUpper() == QLatin1String("ISENTO") ? ie.toUpper() : cce_item::digitos(ie);
        const QString rntrc = cce_item::digitos(l.value(QStringLiteral("RNTRC")).toString());
        if (!rntrc.isEmpty())
            v.rntrcProprietario = rntrc.toDouble();
        v.razaoSocialProprietario = l.value(QStringLiteral("RAZAO_SOCIAL")).toString();
        v.ufProprietario = l.value(QStringLiteral("UF_PROPRIETARIO")).toString();
    }
    return v;
}

const QString kSqlVeiculoCTe = QStringLiteral(
    "SELECT V.ID_CTE_VEICULO, V.CODIGO_EQUIPAMENTO, NVL(E.NUMERO_PLACA, V.PLACA_VEICULO) PLACA, V.UF, V.RENAVAM, V.TARA_KG,\n"
    "       V.CAPACIDADE_KG, V.CAPACIDADE_M3, V.TIPO_PROPRIEDADE_VEICULO, V.TIPO_PROPRIETARIO,\n"
    "       V.CNPJ_CPF_PROPRIETARIO CNPJ_CPF, V.INSCRICAO_PROPRIETARIO INSCRICAO, V.RNTRC_PROPRIETARIO RNTRC,\n"
    "       V.RAZAO_SOCIAL_PROPRIETARIO RAZAO_SOCIAL, V.UF_PROPRIETARIO, V.TIPO_RODADO, SUBSTR(E.DESCRICAO, 1, 30) DESCRICAO,\n"
    "       (SELECT COUNT(*) FROM ZORVA_FIS.CTE_VEICULO X WHERE X.ID_CTE = V.ID_CTE AND X.ID_CTE_VEICULO <= V.ID_CTE_VEICULO) ITEM\n"
    "  FROM ZORVA_FIS.CTE_VEICULO V LEFT JOIN ZORVA_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = V.CODIGO_EQUIPAMENTO\n"
    " WHERE V.ID_CTE = :id_cte AND V.CODIGO_EQUIPAMENTO = :codigo");

const QString kSqlEquipamento = QStringLiteral(
    "SELECT E.CODIGO_EQUIPAMENTO, SUBSTR(E.DESCRICAO, 1, 30) DESCRICAO, E.NUMERO_PLACA PLACA, E.UF, E.RENAVAM, E.TARA_KG,\n"
    "       E.CAPACIDADE_KG, E.CAPACIDADE_M3, E.CONDICAO_EQUIPAMENTO, E.TIPO_RODADO, E.SITUACAO_BLOQUEIO, E.RNTRC,\n"
    "       P.TIPO_PESSOA TIPO_PROPRIETARIO, P.CNPJ_CPF, P.INSCRICAO_ESTADUAL INSCRICAO, P.DESCRICAO RAZAO_SOCIAL,\n"
    "       P.UF UF_PROPRIETARIO\n"
    "  FROM ZORVA_FRO.EQUIPAMENTO E LEFT JOIN ZORVA_FRO.PROPRIETARIO P ON P.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO\n"
    " WHERE E.CODIGO_EQUIPAMENTO = :codigo");

} // namespace

void TF_CartaCorrecaoEletronicaDetalheCTeItem::montaVeiculo()
{
    ckbInserirNovoVeiculo = new ui::TCheckBox(pnlCampoComposto, QStringLiteral("ckbInserirNovoVeiculo"),
                                              QStringLiteral("Inserir Novo Veículo"));
    ckbInserirNovoVeiculo->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::ckbInserirNovoVeiculoClick);
    pnlCampoComposto->layout()->addWidget(ckbInserirNovoVeiculo);
    QHBoxLayout* l = cce_item::lados(pnlCampoComposto);
    pnlVeiculoAtual = cce_item::painelDados(pnlCampoComposto, l, QStringLiteral("pnlVeiculoAtual"), rotulos_,
                                            rotulosDoLado(QStringLiteral("Atual")));
    pnlVeiculoNovo = cce_item::painelDados(pnlCampoComposto, l, QStringLiteral("pnlVeiculoNovo"), rotulos_,
                                           rotulosDoLado(QStringLiteral("Novo")));
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::mostraVeiculo(const QString& lado, const TVeiculo& v,
                                                             const QString& descricaoPropriedade)
{
    const auto mostra = [&](const char* nome, const QString& texto) {
        rotulo(QStringLiteral("lblVeiculo") + lado + QLatin1String(nome))->setCaption(texto);
    };
    mostra("Placa", v.placaVeiculo);
    mostra("UF", v.uf);
    mostra("Renavam", v.renavam);
    mostra("Tara", cce_item::textoNumero(v.tarakg));
    mostra("CapacidadeKg", cce_item::textoNumero(v.capacidadeKg));
    mostra("CapacidadeM3", cce_item::textoNumero(v.capacidadeM3));
    mostra("Propriedade", descricaoPropriedade);
    mostra("TipoProprietario", v.tipoProprietario);
    mostra("CnpjCpf", v.cnpjCpfProprietario);
    mostra("Inscricao", v.inscricaoProprietario);
    mostra("Rntrc", v.rntrcProprietario.isNull() ? QString()
                                                 : QString::number(qint64(v.rntrcProprietario.toDouble())).rightJustified(8, QLatin1Char('0')));
    mostra("Proprietario", v.razaoSocialProprietario);
    mostra("UFProprietario", v.ufProprietario);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::limparVeiculoAtual()
{
    rVeiculoAtual = {};
    for (const auto& [nome, titulo] : rotulosDoLado(QStringLiteral("Atual")))
        rotulo(nome)->setCaption({});
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::limparVeiculoNovo()
{
    rNovoVeiculo = {};
    for (const auto& [nome, titulo] : rotulosDoLado(QStringLiteral("Novo")))
        rotulo(nome)->setCaption({});
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::ckbInserirNovoVeiculoClick(QObject*)
{
    if (!ckbInserirNovoVeiculo->isVisible())
        return;
    const bool inserir = ckbInserirNovoVeiculo->isChecked();
    edtValorAtual->setValue(0);
    edtValorAtual->setReadOnly(inserir);
    edtValorAtual->setColor(inserir ? ui::clBtnFace : ui::clWindow);
    btnPesquisaValorAtual->setEnabled(!inserir);
    pnlVeiculoAtual->setVisible(!inserir);
    limparVeiculoAtual();
    limparVeiculoNovo();
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::atualVeiculo(double codigo)
{
    const cce_item::Linha l = cce_item::umaLinha(kSqlVeiculoCTe, {{QStringLiteral("id_cte"), qint64(vIdCTe)},
                                                                  {QStringLiteral("codigo"), qint64(codigo)}});
    if (l.isEmpty()) {
        limparVeiculoAtual();
        limparVeiculoNovo();
        aviso(QStringLiteral("ATENÇÃO: Veículo não cadastrado!"), ui::mtInformation);
    }
    const bool terceiro = l.value(QStringLiteral("TIPO_PROPRIEDADE_VEICULO")).toString() == QLatin1String("T");
    rVeiculoAtual = veiculoDaLinha(l, terceiro);
    rVeiculoAtual.idCteVeiculo = l.value(QStringLiteral("ID_CTE_VEICULO")).toDouble();
    rVeiculoAtual.codigoEquipamento = codigo;
    rVeiculoAtual.numeroItemAlterado = l.value(QStringLiteral("ITEM")).toInt();
    rotulo(QStringLiteral("lblVeiculoAtualDescricao"))->setCaption(l.value(QStringLiteral("DESCRICAO")).toString());
    mostraVeiculo(QStringLiteral("Atual"), rVeiculoAtual, terceiro ? QStringLiteral("Terceiro") : QStringLiteral("Próprio"));
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::novoVeiculo(double codigo)
{
    const cce_item::Linha l = cce_item::umaLinha(kSqlEquipamento, {{QStringLiteral("codigo"), qint64(codigo)}});
    const auto recusa = [this](const QString& texto, ui::TMsgDlgType tipo) {
        ui::MessageDlg(texto, tipo, ui::mbOK);
        FocaControle(*this, edtNovoValor);
        limparVeiculoNovo();
        throw ui::Abort();
    };
    if (l.isEmpty()) {
        limparVeiculoNovo();
        aviso(QStringLiteral("ATENÇÃO: Veículo não cadastrado!"), ui::mtInformation);
    }
    const QString descricao = l.value(QStringLiteral("DESCRICAO")).toString();
    if (l.value(QStringLiteral("SITUACAO_BLOQUEIO")).toString() == QLatin1String("B"))
        recusa(QStringLiteral("Veículo Informado esta Bloqueado, Verifique o Histórico de Bloqueio Transporte!"), ui::mtWarning);
    const bool inserir = ckbInserirNovoVeiculo->isChecked();
    const int campoSefaz = itens_.FieldByName(QStringLiteral("CAMPO_SEFAZ")).Index();
    const int valorAlterado = itens_.FieldByName(QStringLiteral("VALOR_ALTERADO")).Index();
    const int numeroItem = itens_.FieldByName(QStringLiteral("NUMERO_ITEM_ALTERADO")).Index();
    if (inserir) {
        const QVariant noCte = db::Query::scalar(
            BaseDados(), QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CTE_VEICULO WHERE ID_CTE = :id AND CODIGO_EQUIPAMENTO = :codigo"),
            {{QStringLiteral("id"), qint64(vIdCTe)}, {QStringLiteral("codigo"), qint64(codigo)}});
        if (noCte.toInt() > 0)
            recusa(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O Veículo (") + descricao
                       + QStringLiteral(") já está vinculado ao CTe. Por favor verifique."),
                   ui::mtError);
        for (int linha = 0; linha < itens_.RecordCount(); ++linha)
            if (itens_.RowValue(linha, campoSefaz).toString() == QLatin1String("cInt")
                && itens_.RowValue(linha, valorAlterado).toString() == cce_item::textoNumero(codigo))
                recusa(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O Veículo (") + descricao
                           + QStringLiteral(") já está adicionado para correção na carta frete. Por favor verifique."),
                       ui::mtError);
        if (l.value(QStringLiteral("TIPO_RODADO")).toInt() == 3) {
            const QVariant cavalo = db::Query::scalar(
                BaseDados(),
                QStringLiteral("SELECT SUBSTR(E.DESCRICAO, 1, 30) FROM ZORVA_FIS.CTE_VEICULO V "
                               "LEFT JOIN ZORVA_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = V.CODIGO_EQUIPAMENTO "
                               "WHERE V.ID_CTE = :id AND V.TIPO_RODADO = 3"),
                {{QStringLiteral("id"), qint64(vIdCTe)}});
            if (!cavalo.isNull())
                recusa(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! Já existe o Veículo (") + cavalo.toString()
                           + QStringLiteral(") vinculado ao CTe que é do Tipo Cavalo Mecânico. Por favor verifique."),
                       ui::mtError);
        }
    }
    const bool terceiro = l.value(QStringLiteral("CONDICAO_EQUIPAMENTO")).toString() == QLatin1String("T");
    rNovoVeiculo = veiculoDaLinha(l, terceiro);
    rNovoVeiculo.idCteVeiculo = rVeiculoAtual.idCteVeiculo;
    rNovoVeiculo.codigoEquipamento = codigo;
    if (inserir) {
        int numero = db::Query::scalar(BaseDados(), QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CTE_VEICULO WHERE ID_CTE = :id"),
                                       {{QStringLiteral("id"), qint64(vIdCTe)}})
                         .toInt()
                     + 1;
        for (int linha = 0; linha < itens_.RecordCount(); ++linha)
            if (itens_.RowValue(linha, campoSefaz).toString() == QLatin1String("cInt")
                && itens_.RowValue(linha, numeroItem).toInt() >= numero)
                numero = itens_.RowValue(linha, numeroItem).toInt() + 1;
        rNovoVeiculo.numeroItemAlterado = numero;
    } else {
        rNovoVeiculo.numeroItemAlterado = rVeiculoAtual.numeroItemAlterado;
    }
    rotulo(QStringLiteral("lblVeiculoNovoDescricao"))->setCaption(descricao);
    mostraVeiculo(QStringLiteral("Novo"), rNovoVeiculo, terceiro ? QStringLiteral("Terceiro") : QStringLiteral("Próprio"));
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::itensVeiculo()
{
    if (edtValorAtual->Value() <= 0 && !ckbInserirNovoVeiculo->isChecked())
        aviso(QStringLiteral("ATENÇÃO! É necessário informar o Código do Veículo Atual. Por favor verifique."), ui::mtWarning);
    // A code whose vehicle the look-up refused leaves the new side empty: no vehicle was given.
    if (edtNovoValor->Value() <= 0 || rNovoVeiculo.codigoEquipamento <= 0)
        aviso(QStringLiteral("ATENÇÃO! É necessário informar o Código do Novo Veículo. Por favor verifique."), ui::mtWarning);
    if (rNovoVeiculo.numeroItemAlterado > 4)
        aviso(QStringLiteral("ATENÇÃO! Já foi adicionado a quantidade máxima (4) de veículos para o CTe. Por favor verifique."),
              ui::mtWarning);
    // What the authority's patterns refuse never becomes an item.
    const TVeiculo& n = rNovoVeiculo;
    const QString rntrc = db::Query::scalar(BaseDados(),
                                            QStringLiteral("SELECT RNTRC FROM ZORVA_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = :codigo"),
                                            {{QStringLiteral("codigo"), qint64(n.codigoEquipamento)}})
                              .toString()
                              .trimmed();
    const bool terceiro = n.tipoPropriedadeVeiculo == QLatin1String("2");
    const auto confere = [this](bool valido, const QString& campo, const QString& valor) {
        if (!valido)
            aviso(QStringLiteral("ATENÇÃO! ") + campo + QStringLiteral(" (") + valor
                      + QStringLiteral(") do Novo Veículo é inválido. Por favor verifique."),
                  ui::mtWarning);
    };
    confere(cce_item::placaValida(n.placaVeiculo), QStringLiteral("A placa"), n.placaVeiculo);
    confere(n.renavam.isEmpty() || cce_item::renavamValido(n.renavam), QStringLiteral("O RENAVAM"), n.renavam);
    if (terceiro) {
        confere(rntrc.isEmpty() || cce_item::rntrcValido(rntrc),
                QStringLiteral("O RNTRC do proprietário"), rntrc);
        const bool fisica = n.tipoProprietario == QLatin1String("F");
        confere(fisica ? cce_item::cpfValido(n.cnpjCpfProprietario) : cce_item::cnpjValido(n.cnpjCpfProprietario),
                fisica ? QStringLiteral("O CPF do proprietário") : QStringLiteral("O CNPJ do proprietário"),
                n.cnpjCpfProprietario);
    }

    const TVeiculo& a = rVeiculoAtual;
    const int item = n.numeroItemAlterado;
    const double id = a.idCteVeiculo;
    const bool dono = !(n.tipoPropriedadeVeiculo == QLatin1String("1"));
    itemNumero(QStringLiteral("CODIGO_EQUIPAMENTO"), a.codigoEquipamento, n.codigoEquipamento, item, id);
    itemCampo(QStringLiteral("PLACA_VEICULO"), a.placaVeiculo, n.placaVeiculo, Comparacao::Maiuscula, item, id);
    itemCampo(QStringLiteral("UF"), a.uf, n.uf, Comparacao::Maiuscula, item, id);
    itemCampo(QStringLiteral("RENAVAM"), a.renavam, n.renavam, Comparacao::Maiuscula, item, id);
    itemNumero(QStringLiteral("TARA_KG"), a.tarakg, n.tarakg, item, id);
    itemNumero(QStringLiteral("CAPACIDADE_KG"), a.capacidadeKg, n.capacidadeKg, item, id);
    itemNumero(QStringLiteral("CAPACIDADE_M3"), a.capacidadeM3, n.capacidadeM3, item, id);
    itemCampo(QStringLiteral("TIPO_PROPRIEDADE_VEICULO"), a.tipoPropriedadeVeiculo, n.tipoPropriedadeVeiculo,
              Comparacao::Maiuscula, item, id);
    itemCampo(QStringLiteral("TIPO_PROPRIETARIO"), a.tipoProprietario, n.tipoProprietario, Comparacao::Maiuscula, item, id,
              dono);
    if (a.cnpjCpfProprietario.toUpper() != n.cnpjCpfProprietario.toUpper()) {
        if (n.tipoProprietario == QLatin1String("J") && localizaTag(QStringLiteral("CNPJ_PROPRIETARIO")))
            itemCampo(QStringLiteral("CNPJ_PROPRIETARIO"), a.cnpjCpfProprietario, n.cnpjCpfProprietario,
                      Comparacao::Maiuscula, item, id, dono);
        else if (n.tipoProprietario == QLatin1String("F"))
            itemCampo(QStringLiteral("CPF_PROPRIETARIO"), a.cnpjCpfProprietario, n.cnpjCpfProprietario,
                      Comparacao::Maiuscula, item, id, dono);
    }
    itemCampo(QStringLiteral("INSCRICAO_PROPRIETARIO"), a.inscricaoProprietario, n.inscricaoProprietario,
              Comparacao::Maiuscula, item, id, dono);
    const auto textoRntrc = [](const QVariant& v) { return v.isNull() ? QString() : cce_item::textoNumero(v.toDouble()); };
    itemCampo(QStringLiteral("RNTRC_PROPRIETARIO"), textoRntrc(a.rntrcProprietario), textoRntrc(n.rntrcProprietario),
              Comparacao::Exata, item, id, dono);
    itemCampo(QStringLiteral("RAZAO_SOCIAL_PROPRIETARIO"), a.razaoSocialProprietario, n.razaoSocialProprietario,
              Comparacao::Maiuscula, item, id, dono);
    itemCampo(QStringLiteral("UF_PROPRIETARIO"), a.ufProprietario, n.ufProprietario, Comparacao::Maiuscula, item, id, dono);
}

} // namespace zorva
