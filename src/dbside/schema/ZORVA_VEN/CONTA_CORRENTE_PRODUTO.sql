-- Product current accounts: the entries a reclassification draws items from.
CREATE TABLE ZORVA_VEN.CONTA_CORRENTE_PRODUTO (
    SEQ_CONTA_CORRENTE  NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_PRODUTO  NUMBER(10),
    -- The movement: its classification ('R' reclassification), the document it belongs to (a production
    -- table), 'S' out or 'E' in, quantity, weight and the deboning weighing it came from.
    CLASSIFICACAO_MOVIMENTO  VARCHAR2(1),
    DOCUMENTO                NUMBER(10),
    OPERACAO                 VARCHAR2(1),
    QUANTIDADE               NUMBER(15,3),
    PESO                     NUMBER(15,3),
    ID_PESAGEM_DESOSSA       NUMBER(10)
);
