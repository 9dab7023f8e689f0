-- The cost split of a payable title: its value over commitments and cost objects. ORIGEM "A":
-- commitment and cost object are fixed by the flow that wrote the row.
CREATE TABLE ZORVA_FIN.CUSTO_TITULO_PAGAR (
    ID_CUSTO_TITULO_PAGAR    NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_TITULO_PAGAR  NUMBER(10) NOT NULL,
    CODIGO_EMPENHO           NUMBER(10) NOT NULL,
    CODIGO_OBJETO_CUSTO      NUMBER(10),
    VALOR                    NUMBER(15,2),
    ORIGEM                   VARCHAR2(1),
    OBSERVACAO               VARCHAR2(500),
    ID_HISTORICO             NUMBER(10)
);
