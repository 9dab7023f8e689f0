-- The cattle items of each entry note given back by a devolution.
CREATE TABLE ZORVA_PEC.ITEM_NOTA_DEVOLUCAO (
    ID_ITEM_NOTA_DEVOLUCAO     NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ENTRADA_NOTA_DEVOLUCAO  NUMBER(10) NOT NULL,
    QUANTIDADE                 NUMBER(15,4)
);
