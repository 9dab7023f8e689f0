-- The cost split of an inbound invoice over commitments and cost objects; its payable titles
-- take their split from it.
CREATE TABLE ZORVA_MAT.NOTA_ENTRADA_CUSTO (
    ID_NOTA_ENTRADA_CUSTO    NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_NOTA_ENTRADA  NUMBER(10) NOT NULL,
    CODIGO_EMPENHO           NUMBER(10) NOT NULL,
    CODIGO_OBJETO_CUSTO      NUMBER(10),
    VALOR                    NUMBER(15,2)
);
