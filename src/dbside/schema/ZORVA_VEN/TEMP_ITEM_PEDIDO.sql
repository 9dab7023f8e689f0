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
    DESCONTO_SOBREPRECO          NUMBER(15,2)
);
