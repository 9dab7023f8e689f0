-- Slaughter records behind the items of sales orders: species, slaughter sequence and date,
-- head count, the product cut from them, its weight and unit value.
CREATE TABLE ZORVA_PEC.ABATE (
    SEQUENCIAL_ABATE        NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_ITEM_PEDIDO  NUMBER(10),
    ESPECIE                 VARCHAR2(30),
    SEQUENCIA_ABATE         NUMBER(10),
    DATA_ABATE              DATE,
    QUANTIDADE              NUMBER(10),
    SEQUENCIAL_PRODUTO      NUMBER(10),
    PESO                    NUMBER(15,3),
    VALOR_UNITARIO          NUMBER(15,4)
);
