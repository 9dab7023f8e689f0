-- Current account of the entities; the rows that carry ID_CTE are the subcontracting expenses
-- of that CT-e.
CREATE TABLE ZORVA_VEN.CONTA_CORRENTE_ENTIDADE (
    ID_CONTA_CORRENTE_ENTIDADE      NUMBER(10) NOT NULL PRIMARY KEY,
    ID_CTE                          NUMBER(10),
    DATA_CRIACAO                    DATE,
    USUARIO                         VARCHAR2(30),
    ORIGEM                          VARCHAR2(1),
    ID_ENTIDADE                     NUMBER(10),
    ID_TIPO_ENTIDADE                NUMBER(10),
    DATA                            DATE,
    SEQUENCIAL_ESPECIE_COMISSAO     NUMBER(10),
    DOCUMENTO                       VARCHAR2(20),
    VALOR                           NUMBER(15,2),
    VALOR_BASE                      NUMBER(15,2),
    ALIQUOTA                        NUMBER(7,4),
    SEQUENCIAL_TITULO_PAGAR         NUMBER(10),
    ID_ACERTO                       NUMBER(10),
    DATA_VENCIMENTO_TITULO          DATE,
    ID_HISTORICO_COMISSAO_ENTIDADE  NUMBER(10),
    ID_RECEBIMENTO_GADO             NUMBER(10),
    SEQUENCIAL_ROMANEIO             NUMBER(10),
    OBSERVACAO                      VARCHAR2(255),
    SEQUENCIAL_TIPO_DESPESA         NUMBER(10),
    CODIGO_EMPRESA                  NUMBER(4),
    TIPO                            VARCHAR2(2),
    SEQUENCIAL_NOTA_SAIDA           NUMBER(10),
    ID_LINHA_PRODUCAO               NUMBER(10),
    -- A commission of an agent on a receivable title: the title, when it was released, its
    -- status, kind and operation, the order and the collection instruction that moved it.
    SEQUENCIAL_TITULO_RECEBER       NUMBER(10),
    DATA_LIBERACAO                  DATE,
    STATUS                          VARCHAR2(1),
    TIPO_COMISSAO                   VARCHAR2(1),
    OPERACAO                        VARCHAR2(1),
    NUMERO_PEDIDO                   NUMBER(10),
    CODIGO_INSTRUCAO_COBRANCA       NUMBER(10)
);
CREATE INDEX ZORVA_VEN.IX_CONTA_CORRENTE_ENT_CTE ON ZORVA_VEN.CONTA_CORRENTE_ENTIDADE (ID_CTE);
