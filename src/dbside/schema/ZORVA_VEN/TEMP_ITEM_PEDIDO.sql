-- Work rows of the host's goods-return screen: the products a client gives back, per database
-- user, with the quantity, the discount and the totals the screen computed.
CREATE TABLE ZORVA_VEN.TEMP_ITEM_PEDIDO (
    SEQUENCIAL_TEMP_ITEM_PEDIDO  NUMBER(10) NOT NULL PRIMARY KEY,
    USUARIO                      VARCHAR2(30),
    SEQUENCIAL_PRODUTO           NUMBER(10),
    QUANTIDADE                   NUMBER(15,3),
    DESCONTO                     NUMBER(15,2),
    TOTAL_DESCONTO               NUMBER(15,2),
    TOTAL_DESCONTO_2             NUMBER(15,2),
    TOTAL_GERAL                  NUMBER(15,2),
    TOTAL_VALOR_ICMS_ST          NUMBER(15,2),
    DESCONTO_SOBREPRECO          NUMBER(15,2),
    -- How the product was sold on the returned order: 'U' by the unit (QUANTIDADE_CAIXAS boxes) or
    -- 'P' by weight, its price, its billing unit with quantity and price, and its table value.
    TIPO_UNIDADE_MEDIDA          VARCHAR2(1),
    QUANTIDADE_CAIXAS            NUMBER(15,3),
    VALOR_UNITARIO               NUMBER(15,4),
    UNIDADE_MEDIDA_FATURAMENTO   VARCHAR2(6),
    QUANTIDADE_FATURAMENTO       NUMBER(15,3),
    VALOR_UNITARIO_FATURAMENTO   NUMBER(15,4),
    VALOR_UNITARIO_TABELA        NUMBER(15,4)
);
