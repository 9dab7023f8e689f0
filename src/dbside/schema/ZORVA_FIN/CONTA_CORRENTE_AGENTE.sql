-- The agents' commission account: what an order credited to its agent (TIPO_LIBERACAO other than
-- 'D') and what a return debited back ('D'), by commission species and, for a returned item, by
-- product.
CREATE TABLE ZORVA_FIN.CONTA_CORRENTE_AGENTE (
    ID_CONTA_CORRENTE_AGENTE     NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_PEDIDO            NUMBER(10),
    SEQUENCIAL_PRODUTO           NUMBER(10),
    CODIGO_REPRESENTANTE         NUMBER(10),
    SEQUENCIAL_ESPECIE_COMISSAO  NUMBER(10),
    TIPO_LIBERACAO               VARCHAR2(1),
    DATA_CRIACAO                 DATE,
    USUARIO_CRIACAO              VARCHAR2(30),
    DATA                         DATE,
    DOCUMENTO                    VARCHAR2(60),
    VALOR                        NUMBER(15,2),
    VALOR_BASE                   NUMBER(15,2),
    ALIQUOTA_COMISSAO            NUMBER(7,4)
);
