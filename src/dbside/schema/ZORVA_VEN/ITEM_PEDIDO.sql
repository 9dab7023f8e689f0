-- Items of a sales order, with the drawback act that covers an exported item.
CREATE TABLE ZORVA_VEN.ITEM_PEDIDO (
    SEQUENCIAL_ITEM_PEDIDO  NUMBER(10) NOT NULL PRIMARY KEY,
    NUMERO_PEDIDO           NUMBER(10),
    NUMERO_DRAWNBACK        VARCHAR2(20),
    SEQUENCIAL_PRODUTO      NUMBER(10),
    CODIGO_MATERIAL         NUMBER(10),
    -- Shipping: 'L' boxes read by bar-code reader; the shipped flag and what the boxes add up to.
    MODO_EMBARQUE           VARCHAR2(1),
    EXPEDIDO                NUMBER(1),
    QUANTIDADE_EXPEDIDA     NUMBER(15,3),
    PESO_EXPEDIDO           NUMBER(15,3),
    -- The product current account an item was drawn from (a reclassified item).
    SEQ_CONTA_CORRENTE_ENTRADA  NUMBER(10),
    -- Dispatched gross and net weight ("B" shipping mode ships by gross weight) and the quantity invoiced.
    QUANTIDADE_PESO_BRUTO  NUMBER(15,3),
    QUANTIDADE_PESO        NUMBER(15,3),
    QUANTIDADE_FATURAR     NUMBER(15,3),
    -- Quantity ordered, unit price, 'U' for items sold by the unit, the packaging ('L' boxes) and the
    -- average stock weight of a unit.
    QUANTIDADE             NUMBER(15,3),
    VALOR_UNITARIO         NUMBER(15,4),
    TIPO_UNIDADE_MEDIDA    VARCHAR2(1),
    EMBALAGEM              VARCHAR2(1),
    PESO_MEDIO_ESTOQUE     NUMBER(15,3),
    -- A return order's item as typed: the table value and the minimum negotiated for its price,
    -- financial surcharge, discount, validity, cost, label, the billing unit with its quantity and
    -- price, the dollar price, whether it may load the day's production; what a goods return gave
    -- back of it (quantity, reason, type letter).
    VALOR_UNITARIO_TABELA          NUMBER(15,4),
    ACRESCIMO_FINANCEIRO           NUMBER(15,4),
    DESCONTO                       NUMBER(15,2),
    DATA_VALIDADE                  DATE,
    PRECO_CUSTO                    NUMBER(15,4),
    ROTULO                         VARCHAR2(60),
    QUANTIDADE_FATURAMENTO         NUMBER(15,3),
    UNIDADE_MEDIDA_FATURAMENTO     VARCHAR2(6),
    VALOR_UNITARIO_FATURAMENTO     NUMBER(15,4),
    PESO_MINIMO_NEGOCIADO          NUMBER(15,3),
    VALOR_UNITARIO_MINIMO          NUMBER(15,4),
    VALOR_UNITARIO_US              NUMBER(15,4),
    PERMITE_CARREGAR_PRODUCAO_DIA  NUMBER(1),
    QUANTIDADE_DEVOLVIDA           NUMBER(15,3),
    CODIGO_MOTIVO_DEVOLUCAO        NUMBER(10),
    TIPO_DEVOLUCAO                 VARCHAR2(1)
);
