-- Outgoing notes of the sales side: the NF-e each one became, its order, its loading list and the
-- collection species (ESPECIE_COBRANCA) it is charged with; a point-of-sale note names its
-- point of sale (CODIGO_PDV), its coupon number (NOTA_SAIDA) and its electronic coupon's key.
CREATE TABLE ZORVA_MAT.NOTA_SAIDA (
    SEQUENCIAL_NOTA      NUMBER(10) NOT NULL PRIMARY KEY,
    ID_NOTA_FISCAL       NUMBER(10),
    NUMERO_PEDIDO        NUMBER(10),
    SEQUENCIAL_ROMANEIO  NUMBER(10),
    ESPECIE_COBRANCA     NUMBER(10),
    NOTA_SAIDA           NUMBER(10),
    CODIGO_PDV           NUMBER(10),
    CHAVE_ACESSO_NFE     VARCHAR2(44),
    OBSERVACOES_CORPO    VARCHAR2(4000),
    -- Weight and value of the note, the order an invoiced order became and the note's client.
    PESO_BRUTO           NUMBER(15,3),
    VALOR_TOTAL          NUMBER(15,2),
    SEQUENCIAL_PEDIDO_FATURADO  NUMBER(10),
    CODIGO_CLIENTE       NUMBER(10),
    USUARIO_CRIACAO      VARCHAR2(30),
    -- The municipal service activity of a service invoice.
    CODIGO_ATIVIDADE_SERVICO  VARCHAR2(20),
    -- Manual outbound notes: company, state ('I' printed), date and customer.
    CODIGO_EMPRESA       NUMBER(4),
    SITUACAO             VARCHAR2(1),
    DATA_EMISSAO         DATE,
    -- The day the delivery stub signed by the customer came back.
    DATA_RETORNO_CANHOTO DATE,
    -- The note's electronic state: "G" generated, "I" issued (authorised), "C" cancelled.
    -- Series, leaving date, net and traded weight, goods value and additional remarks of the invoice.
    SERIE                   VARCHAR2(3),
    DATA_SAIDA              DATE,
    PESO_LIQUIDO            NUMBER(15,3),
    PESO                    NUMBER(15,3),
    VALOR                   NUMBER(15,2),
    OBSERVACOES_ADICIONAIS  VARCHAR2(4000)
);
CREATE INDEX ZORVA_MAT.IX_NOTA_SAIDA_NOTA ON ZORVA_MAT.NOTA_SAIDA (ID_NOTA_FISCAL);
